/*
 * Defines the record reader and writer templates on top of the engine's JSON functions and
 * instantiates both for the record types listed below, so other sources can link to them without
 * seeing the bodies.
 */
#include "bingo/BingoRecords.hpp"

#include "engine/core/Json.hpp"

namespace Bingo {

template <class T>
std::string WriteRecord(const T& record) {
    return engine::json::Write(record);
}

template <class T>
std::optional<T> ReadRecord(std::string_view text) {
    return engine::json::Parse<T>(text);
}

#define BINGO_RECORD_IO(T)                                \
    template std::string WriteRecord<T>(const T& record); \
    template std::optional<T> ReadRecord<T>(std::string_view text);

// A record type without a line here still compiles where it is used, but the link fails, so a new
// type has to be added.
BINGO_RECORD_IO(NumberWithIndex)
BINGO_RECORD_IO(NumberWithPositionAndState)
BINGO_RECORD_IO(Card)
BINGO_RECORD_IO(CardNumbers)
BINGO_RECORD_IO(GameField)
BINGO_RECORD_IO(BingoGameField)
BINGO_RECORD_IO(OldNumbers)
BINGO_RECORD_IO(SessionInfo)
BINGO_RECORD_IO(WonLine)
BINGO_RECORD_IO(CardError)
BINGO_RECORD_IO(BingoStatistic)
BINGO_RECORD_IO(Error)
BINGO_RECORD_IO(LoginResponse)
BINGO_RECORD_IO(UserNameContent)
BINGO_RECORD_IO(GetCardContent)
BINGO_RECORD_IO(LineContent)
BINGO_RECORD_IO(AcceptNumberContent)
BINGO_RECORD_IO(CrossOutNumberContent)

#undef BINGO_RECORD_IO

}  // namespace Bingo
