#pragma once
// Wire records of the game server: the answers it writes and the request bodies
// it reads. Answers keep their keys in declaration order, because clients read
// them so, and every number is a 32-bit int. Readers of request bodies are
// strict: a body that is not a JSON object, or a key of the wrong type or
// null, is no record; a missing key stays at its default; unknown keys are
// ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct UserInfo {
    std::string username;
    std::string familyName;
    std::string name;
    int caloriesBalance = 0;
    int balance = 0;
    int freeSpins = 0;
    int lastBet = 0;
    int level = 0;
    int progress = 0;
    int bonusGameProgress = 0;
    int burnedCalories = 0;
    bool slotAvailable = false;
    bool dailySpinAvailable = false;
    bool bonusGameAvailable = false;
};

// A scoreboard row has the keys of the user record.
using UserScoreInfo = UserInfo;

struct Error {
    std::string error;
    std::string error_descrition;  // the clients' key, misspelt as they read it
    std::string message;
    int status = 0;
};

struct LoginResponse {
    std::string access_token;
    std::string token_type;
    std::string refresh_token;
    int expires_in = 0;
    std::string scope;
    std::string jti;
};

struct UserToken {
    std::string playToken;
    std::string username;
};

struct Query {
    std::string query;
};

// Answer of a counted game visit.
struct GameVisits {
    std::string name;
    int visits = 0;
};

// One roulette chip as the client sends it. Values are read in 64 bits, so an
// out-of-range number or stake reaches the rules as itself rather than wrapped.
struct RouletteBet {
    std::vector<int64_t> numbers;
    int64_t bet = 0;
};

struct RequestRouletteBody {
    std::vector<RouletteBet> bets;
};

struct RouletteUserInfo {
    std::string name;
    std::string familyName;
    int rouletteBalance = 0;
    int level = 0;
    int progress = 0;
};

struct RouletteSpinResponse {
    int winningNumber = 0;
    int wonAmount = 0;
    RouletteUserInfo userDto;
};

std::string ToJson(const UserInfo& record);
std::string ToJson(const std::vector<UserScoreInfo>& rows);
std::string ToJson(const Error& record);
std::string ToJson(const LoginResponse& record);
std::string ToJson(const GameVisits& record);
std::string ToJson(const RouletteSpinResponse& record);

std::optional<UserToken> ReadUserToken(std::string_view body);
std::optional<Query> ReadQuery(std::string_view body);
// Nothing, with what is wrong in `problem`, when a key has the wrong shape.
std::optional<RequestRouletteBody> ReadRouletteBody(std::string_view body,
                                                    std::string* problem = nullptr);

}  // namespace server
