#pragma once
// The answer-reading rules every server client shares, over the session
// records of wire/Session.hpp.
//
// Reading ignores unknown keys, leaves missing keys at their defaults and
// turns anything unreadable (empty or malformed text, a non-object, null or a
// wrong type) into "no record". Answers that can carry a refusal are read
// error-first: the refusal, else the record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/Session.hpp"

namespace app {

// The last login attempt. Never sent as a record.
struct LoginAndPass {
    std::string name;
    std::string password;
};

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
