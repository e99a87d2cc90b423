// The bingo session client's inbound texts as it reads them: the channel
// mailboxes and the session and token answers, each through Bingo::ReadRecord
// and then what the watchers take from the record, or through app::ForLog (the
// log line of a text that does not read). The input is a round of texts split
// at NUL, the first byte of each naming its mailbox, so the winnings add up
// over a round as they do in play.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/Records.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoRecords.hpp"
#include "engine/core/Log.hpp"

namespace {

using namespace Bingo;

template <class Record>
std::optional<Record> Read(std::string_view text) {
    auto record = ReadRecord<Record>(text);
    if (!record) (void)app::ForLog(text);
    return record;
}

void OldNumbersRead(std::string_view text) {
    auto old = Read<OldNumbers>(text);
    if (!old) return;
    std::set<int> seen;
    auto numbers = BingoApi::PlayableNumbers(*old);
    if (numbers.size() > old->numbers.size()) std::abort();
    for (const auto& entry : numbers)
        if (!IsBingoNumber(entry.number) || !seen.insert(entry.number).second) std::abort();
}

void SessionAnswer(std::string_view text) {
    if (auto refusal = Read<Error>(text); refusal && !refusal->message.empty()) return;
    (void)Read<SessionInfo>(text);
}

void TokenAnswer(std::string_view text) {
    if (auto refusal = Read<Error>(text); refusal && refusal->error) return;
    (void)Read<LoginResponse>(text);
}

void Mailbox(uint8_t kind, std::string_view text, int& winnings) {
    switch (kind % 8) {
        case 0:
            (void)Read<GameField>(text);
            break;
        case 1:
            (void)Read<NumberWithIndex>(text);
            break;
        case 2:
            OldNumbersRead(text);
            break;
        case 3:
            if (auto cell = Read<NumberWithPositionAndState>(text))
                (void)IsBingoNumber(cell->number);
            break;
        case 4:
            if (auto line = Read<WonLine>(text)) winnings = BingoApi::AddWinnings(winnings, *line);
            break;
        case 5:
            (void)Read<CardError>(text);
            break;
        case 6:
            SessionAnswer(text);
            break;
        case 7:
            TokenAnswer(text);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderrLevel(engine::LogLevel::Off), true);
    (void)quiet;
    std::string_view round(reinterpret_cast<const char*>(data), size);
    int winnings = 0;
    while (!round.empty()) {
        size_t end = round.find('\0');
        std::string_view text = round.substr(0, end);
        if (!text.empty()) Mailbox(uint8_t(text[0]), text.substr(1), winnings);
        if (end == std::string_view::npos) break;
        round.remove_prefix(end + 1);
    }
    return 0;
}
