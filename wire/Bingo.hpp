#pragma once
// The bingo records: the cards and numbers of a game, the answers of the
// bingo session routes and the bodies of the bingo channel's messages.
// Every one of them crosses the network (channel mailboxes, session answers,
// channel bodies), so each is declared here once with its key order; a
// derived record lists its base's fields first. A field the sender does not
// set goes out as 0 or the empty text.
//
// The client reads every inbound text leniently (bingo/BingoRecords.hpp):
// missing keys stay at their defaults, unknown keys are ignored, anything
// unreadable is no record.
#include <string>
#include <vector>

#include "engine/core/Record.hpp"
#include "wire/Session.hpp"

namespace Bingo {

inline constexpr int kLowestNumber = 1;
inline constexpr int kHighestNumber = 75;

// A drawn number. `count` is the server's; the client never sets or reads it.
struct NumberWithIndex {
    int count = 0;
    std::string type;  // the column letter, "B" … "O"
    int number = 0;
    int index = 0;
};
ENGINE_RECORD(NumberWithIndex, count, type, number, index)

// A cell of a card: `index` is its row, 0 at the top.
struct NumberWithPositionAndState : NumberWithIndex {
    int card = 0;
    bool crossOut = false;
};
ENGINE_RECORD(NumberWithPositionAndState, count, type, number, index, card, crossOut)

// One card: five entries per column, B first.
struct Card {
    int card = 0;
    std::vector<NumberWithPositionAndState> numbers;
};
ENGINE_RECORD(Card, card, numbers)

struct CardNumbers {
    std::vector<NumberWithPositionAndState> B;
    std::vector<NumberWithPositionAndState> I;
    std::vector<NumberWithPositionAndState> N;
    std::vector<NumberWithPositionAndState> G;
    std::vector<NumberWithPositionAndState> O;
};
ENGINE_RECORD(CardNumbers, B, I, N, G, O)

struct GameField {
    std::vector<Card> cards;
};
ENGINE_RECORD(GameField, cards)

struct BingoGameField {
    GameField bingoGameField;
};
ENGINE_RECORD(BingoGameField, bingoGameField)

// A server session resumed: its length in numbers and what was drawn so far.
struct OldNumbers {
    int count = 0;
    std::vector<NumberWithIndex> numbers;
};
ENGINE_RECORD(OldNumbers, count, numbers)

// The answer of wire::kBingoSession.
struct SessionInfo {
    std::string userName;
    std::string session;
};
ENGINE_RECORD(SessionInfo, userName, session)

struct WonLine {
    std::string lineType;
    int wonAmount = 0;
};
ENGINE_RECORD(WonLine, lineType, wonAmount)

struct CardError {
    std::string message;
};
ENGINE_RECORD(CardError, message)

struct BingoStatistic {
    int wonAmount = 0;
    int wonCalories = 0;
};
ENGINE_RECORD(BingoStatistic, wonAmount, wonCalories)

// The refusal and the token answer carry the session records' keys.
using Error = app::Error;
using LoginResponse = app::LoginResponse;

// The channel's message bodies.
struct UserNameContent {
    std::string userName;
};
ENGINE_RECORD(UserNameContent, userName)

struct GetCardContent : UserNameContent {
    int card = 0;
    int cardPrice = 0;
};
ENGINE_RECORD(GetCardContent, userName, card, cardPrice)

struct LineContent : GetCardContent {
    std::string line;
    int index = 0;
    std::string type;
};
ENGINE_RECORD(LineContent, userName, card, cardPrice, line, index, type)

struct AcceptNumberContent : UserNameContent {
    int number = 0;
    int index = 0;
};
ENGINE_RECORD(AcceptNumberContent, userName, number, index)

struct CrossOutNumberContent : GetCardContent {
    int number = 0;
};
ENGINE_RECORD(CrossOutNumberContent, userName, card, cardPrice, number)

}  // namespace Bingo

namespace wire {

inline constexpr const char* kBingoSession = "/api/bingo/session";
// The bingo token route; the caller appends the encoded name to the "ByName" form.
inline constexpr const char* kBingoTokenCreate = "/token/create";
inline constexpr const char* kBingoTokenCreateByName = "/token/create?username=";

// The bingo channel's destinations: the user subscription and the requests.
inline constexpr const char* kBingoUserDestination = "/user/bingo";
inline constexpr const char* kBingoCardsGet = "/app/cards/get";
inline constexpr const char* kBingoGameNumbers = "/app/game/numbers";
inline constexpr const char* kBingoCardsCreate = "/app/cards/create";
inline constexpr const char* kBingoGameStart = "/app/game/start";
inline constexpr const char* kBingoGameGetNumber = "/app/game/get/number";
inline constexpr const char* kBingoCardsNumber = "/app/cards/number";
inline constexpr const char* kBingoGameLine = "/app/game/line";
// Without the "/app" prefix, as the server names it.
inline constexpr const char* kBingoUpdateSession = "/game/update/session";
inline constexpr const char* kBingoGameEnd = "/app/game/end";

}  // namespace wire
