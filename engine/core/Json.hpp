#pragma once
// Json: plain records read and written as JSON objects, and the one place that
// turns JSON failures into "no record".
//
// A record is a struct with a key list (engine/core/Record.hpp's
// ENGINE_RECORD, in a header that needs no JSON library). Writing emits the
// fields as keys in the order listed (key = field name); an empty
// std::optional field is left out. Reading leaves missing keys at the struct's
// defaults and ignores unknown keys; null or a wrong type for a field (or a
// non-object for a record) fails the read, except that null clears an
// optional field. A number must fit its field: an integer field takes only
// whole numbers within its type's range (no fraction, no float such as 5.0),
// a floating field only finite values within its range; anything else fails
// the read rather than being narrowed. Fields may be nested records, std::vector of records and
// std::optional. Parse catches every failure and returns std::nullopt; nothing
// else in the program needs to catch JSON exceptions. This header pulls in the
// whole of nlohmann/json: include it from .cpp files only.
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Record.hpp"

namespace engine::json {

// Thrown by a record's from_json for a value that is not an object; Parse
// turns it into "no record" like every other JSON failure.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// Parses text into a JSON value; empty or malformed text gives nullopt and the
// parser's message in `error` when given.
std::optional<nlohmann::ordered_json> ParseText(std::string_view text, std::string* error);

void RequireObject(const nlohmann::ordered_json& j, const char* type);

template <class T>
void WriteField(nlohmann::ordered_json& j, const char* key, const T& value) {
    j[key] = value;
}
template <class T>
void WriteField(nlohmann::ordered_json& j, const char* key, const std::optional<T>& value) {
    if (value) j[key] = *value;
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

[[noreturn]] void FailNumber(const nlohmann::ordered_json& j, const char* wanted);

template <class T>
T ReadInteger(const nlohmann::ordered_json& j) {
    if (!j.is_number_integer()) FailNumber(j, "a whole number");
    if (j.is_number_unsigned()) {
        auto value = j.get<uint64_t>();
        if (value > uint64_t(std::numeric_limits<T>::max())) FailNumber(j, "a smaller number");
        return T(value);
    }
    auto value = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
        if (value < 0) FailNumber(j, "a number of 0 or more");
        if (uint64_t(value) > uint64_t(std::numeric_limits<T>::max()))
            FailNumber(j, "a smaller number");
    } else {
        if (value < int64_t(std::numeric_limits<T>::min()) ||
            value > int64_t(std::numeric_limits<T>::max()))
            FailNumber(j, "a number within the field's range");
    }
    return T(value);
}

template <class T>
T ReadFloating(const nlohmann::ordered_json& j) {
    if (!j.is_number()) FailNumber(j, "a number");
    auto value = j.get<double>();
    if (!std::isfinite(value) || value > double(std::numeric_limits<T>::max()) ||
        value < -double(std::numeric_limits<T>::max()))
        FailNumber(j, "a number within the field's range");
    return T(value);
}

// Reads any field value: numbers range-checked, vectors element by element,
// everything else (strings, bools, records) by its own reader.
template <class T>
void ReadValue(const nlohmann::ordered_json& j, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        value = ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = ReadFloating<T>(j);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw ReadError(std::string("an array is needed, not ") + j.type_name());
        T items;
        items.reserve(j.size());
        for (const auto& element : j) {
            typename T::value_type item{};
            ReadValue(element, item);
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else {
        j.get_to(value);
    }
}

template <class T>
void ReadField(const nlohmann::ordered_json& j, const char* key, T& value) {
    auto it = j.find(key);
    if (it != j.end()) ReadValue(*it, value);
}
template <class T>
void ReadField(const nlohmann::ordered_json& j, const char* key, std::optional<T>& value) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) {
        value.reset();
        return;
    }
    T read{};
    ReadValue(*it, read);
    value = std::move(read);
}

}  // namespace detail

// Reads a record from a JSON value; nullopt when any field fails.
template <class T, class J>
requires std::same_as<J, nlohmann::ordered_json> std::optional<T> Parse(
    const J& value, std::string* error = nullptr) {
    try {
        T read{};
        detail::ReadValue(value, read);
        return read;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Reads a record from JSON text; nullopt for empty or malformed text or a
// failed field. `error`, when given, receives the reason.
template <class T>
std::optional<T> Parse(std::string_view text, std::string* error = nullptr) {
    auto value = detail::ParseText(text, error);
    if (!value) return std::nullopt;
    return Parse<T>(*value, error);
}

// Writes a record (or any value nlohmann can write) as JSON text; compact
// unless an indent is given. Invalid UTF-8 in texts is replaced, never thrown.
template <class T>
std::string Write(const T& value, int indent = -1) {
    nlohmann::ordered_json j = value;
    return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::json

// Every record is read and written through its key list.
template <engine::record::Record T>
struct nlohmann::adl_serializer<T, void> {
    template <class J>
    static void to_json(J& j, const T& value) {
        j = J::object();
        std::apply(
            [&](const auto&... field) {
                (::engine::json::detail::WriteField(j, field.key, value.*(field.member)), ...);
            },
            ::engine::record::FieldsOf<T>());
    }
    template <class J>
    static void from_json(const J& j, T& value) {
        ::engine::json::detail::RequireObject(j, "record");
        std::apply(
            [&](const auto&... field) {
                (::engine::json::detail::ReadField(j, field.key, value.*(field.member)), ...);
            },
            ::engine::record::FieldsOf<T>());
    }
};
