#pragma once
// Wire records of the session client and the answer-reading rules every server
// client shares.
//
// Records are plain structs whose keys are their field names, written in
// declaration order; numbers are 32-bit ints. Reading ignores unknown keys,
// leaves missing keys at their defaults and turns anything unreadable (empty
// or malformed text, a non-object, null or a wrong type) into "no record".
// Answers that can carry a refusal are read error-first (ReadErrorOr).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The refusal shared by every server client. `error` is absent on success.
struct Error {
    std::optional<std::string> error;
    std::string error_descrition;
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

// The last login attempt. Never sent as a record.
struct LoginAndPass {
    std::string name;
    std::string password;
};

void to_json(nlohmann::ordered_json& j, const UserInfo& v);
void from_json(const nlohmann::ordered_json& j, UserInfo& v);
void to_json(nlohmann::ordered_json& j, const Error& v);
void from_json(const nlohmann::ordered_json& j, Error& v);
void to_json(nlohmann::ordered_json& j, const LoginResponse& v);
void from_json(const nlohmann::ordered_json& j, LoginResponse& v);
void to_json(nlohmann::ordered_json& j, const UserToken& v);
void from_json(const nlohmann::ordered_json& j, UserToken& v);

std::optional<UserInfo> ReadUserInfo(std::string_view text);
std::optional<LoginResponse> ReadLoginResponse(std::string_view text);
std::string WriteUserToken(const UserToken& body);

// The refusal in an answer, if it is one: a JSON object whose "error" key is
// present and not null. A refusal whose other fields have the wrong types
// still counts as a refusal (those fields stay at their defaults).
std::optional<Error> ReadRefusal(std::string_view text);

// Error-first reading: `refusal` when the answer is a refusal, otherwise
// `record` when the text reads as T; both empty for an unreadable answer.
template <class T>
struct Answer {
    std::optional<Error> refusal;
    std::optional<T> record;
};
Answer<UserInfo> ReadUserInfoAnswer(std::string_view text);
Answer<LoginResponse> ReadLoginAnswer(std::string_view text);

// An answer as it may go to the log: secrets (tokens, the login id) replaced
// by "<hidden>" wherever they appear as object keys; text that is not JSON
// is cut to a readable length.
std::string ForLog(std::string_view answer);

}  // namespace app
