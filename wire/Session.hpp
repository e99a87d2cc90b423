#pragma once
// The session records: what the server answers to sign-in, the user record
// every screen reads, the refusal every endpoint may answer with, and the
// small bodies of the account routes. Plain structs with their key order;
// engine/core/Json.hpp reads and writes them (keys are the field names,
// missing keys stay at their defaults, unknown keys are ignored).
//
// Who reads what: the client reads the answers leniently as the game does
// (a refusal first, see app/ServerRequest.hpp), the server reads the request
// bodies strictly (a wrong type is no body) and writes every field. Numbers
// are 32-bit ints on both sides, the width the game keeps them in.
#include <optional>
#include <string>

#include "engine/core/Record.hpp"

namespace app {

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
ENGINE_RECORD(UserInfo, username, familyName, name, caloriesBalance, balance, freeSpins, lastBet,
              level, progress, bonusGameProgress, burnedCalories, slotAvailable, dailySpinAvailable,
              bonusGameAvailable)

// The refusal. `error` is optional because its presence is what makes an
// answer a refusal: the server always writes it, the client reads an answer
// without it as no refusal. `error_descrition` is the key as the clients
// spell it.
struct Error {
    std::optional<std::string> error;
    std::string error_descrition;
    std::string message;
    int status = 0;
};
ENGINE_RECORD(Error, error, error_descrition, message, status)

struct LoginResponse {
    std::string access_token;
    std::string token_type;
    std::string refresh_token;
    int expires_in = 0;
    std::string scope;
    std::string jti;
};
ENGINE_RECORD(LoginResponse, access_token, token_type, refresh_token, expires_in, scope, jti)

// The body of a play-token login.
struct UserToken {
    std::string playToken;
    std::string username;
};
ENGINE_RECORD(UserToken, playToken, username)

// The answer to a counted game visit.
struct GameVisits {
    std::string name;
    int visits = 0;
};
ENGINE_RECORD(GameVisits, name, visits)

// The scoreboard's request body (the board to rank by) and its rows, which
// carry the keys of the user record.
struct ScoreQuery {
    std::string query;
};
ENGINE_RECORD(ScoreQuery, query)
using UserScoreInfo = UserInfo;

}  // namespace app
