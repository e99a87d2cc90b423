/*
 * Turns server answers into records and prepares answers for the log. Both answer readers share
 * ReadErrorFirst, which tries ReadRefusal before it parses the record, so an Answer never holds
 * both. ForLog parses the text into a value of its own, lets Hide mask that value in place and
 * writes it out again.
 */
#include "app/Records.hpp"

#include <array>

#include "engine/core/Json.hpp"

namespace app {

std::optional<UserInfo> ReadUserInfo(std::string_view text) {
    return engine::json::Parse<UserInfo>(text);
}

std::optional<LoginResponse> ReadLoginResponse(std::string_view text) {
    return engine::json::Parse<LoginResponse>(text);
}

std::string WriteUserToken(const UserToken& body) {
    return engine::json::Write(body);
}

std::optional<Error> ReadRefusal(std::string_view text) {
    auto value = engine::json::detail::ParseText(text, nullptr);
    if (!value || !value->is_object()) return std::nullopt;
    auto it = value->find("error");
    if (it == value->end() || it->is_null()) return std::nullopt;
    // The whole record is tried first. When that fails, only the error survives: a string as it
    // is, anything else as its JSON text, so an object {"code":5} is kept as that text.
    if (auto record = engine::json::Parse<Error>(*value)) return record;
    Error partial;
    partial.error = it->is_string() ? it->get<std::string>() : it->dump();
    return partial;
}

namespace {

template <class T>
Answer<T> ReadErrorFirst(std::string_view text) {
    Answer<T> answer;
    answer.refusal = ReadRefusal(text);
    // Missing keys are left at their defaults, so a refusal could also read as a record full of
    // defaults. The refusal must be ruled out first.
    if (!answer.refusal) answer.record = engine::json::Parse<T>(text);
    return answer;
}

constexpr std::array<std::string_view, 4> kSecretKeys = {"access_token", "refresh_token",
                                                         "username", "playToken"};
constexpr size_t kMaxPlainLogLength = 400;

void Hide(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto& [key, field] : value.items()) {
            bool secret = false;
            for (auto name : kSecretKeys) secret = secret || key == name;
            // A null secret stays visible as null, because Hide changes only objects and arrays. A
            // secret that is itself an object or array is replaced whole.
            if (secret && !field.is_null())
                field = "<hidden>";
            else
                Hide(field);
        }
    } else if (value.is_array()) {
        for (auto& element : value) Hide(element);
    }
}

}  // namespace

Answer<UserInfo> ReadUserInfoAnswer(std::string_view text) {
    return ReadErrorFirst<UserInfo>(text);
}

Answer<LoginResponse> ReadLoginAnswer(std::string_view text) {
    return ReadErrorFirst<LoginResponse>(text);
}

std::string ForLog(std::string_view answer) {
    auto value = engine::json::detail::ParseText(answer, nullptr);
    if (!value) {
        if (answer.size() <= kMaxPlainLogLength) return std::string(answer);
        // The limit counts bytes: a text of 500 bytes is logged as its first 400 plus the three
        // dots.
        return std::string(answer.substr(0, kMaxPlainLogLength)) + "...";
    }
    Hide(*value);
    // Indent -1 keeps the output on one line, and the replace handler substitutes invalid UTF-8
    // where the default handler would throw.
    return value->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace app
