/*
 * Holds the untemplated part of JSON reading: ParseText reports failure as nullopt, while the two
 * checks throw ReadError, which Parse catches.
 */
#include "engine/core/Json.hpp"

namespace engine::json::detail {

std::optional<nlohmann::ordered_json> ParseText(std::string_view text, std::string* error) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        if (error) *error = "empty text";
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

void RequireObject(const nlohmann::ordered_json& j, const char* type) {
    if (!j.is_object())
        throw ReadError(std::string(type) + " must be a JSON object, but is " + j.type_name());
}

void FailNumber(const nlohmann::ordered_json& j, const char* wanted) {
    // Numbers are shown by value, other kinds by type name: 5.5 gives "a whole number is needed,
    // not 5.5".
    throw ReadError(std::string(wanted) + " is needed, not " +
                    (j.is_number() ? j.dump() : std::string(j.type_name())));
}

}  // namespace engine::json::detail
