#pragma once
// JsonHelper: bare JSON arrays of records, which the record reader cannot take
// at the top level, read and written inside a one-key wrapper object
// ({"Items": [...]}, or another key where a client names one).
//
// Wrap puts an answer's array text under the key unchanged; FromJson reads the
// wrapper's array (nullopt when the text or any element is unreadable, an
// empty list when the key is missing); ToJson writes a list inside the same
// wrapper. Pulls in nlohmann/json through engine/core/Json.hpp: include it
// from .cpp files only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.hpp"

namespace app {

class JsonHelper {
public:
    static std::string Wrap(std::string_view arrayText, std::string_view key = "Items") {
        std::string text = "{\"";
        text += key;
        text += "\":";
        text += arrayText;
        text += "}";
        return text;
    }

    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view wrappedText,
                                                  std::string_view key = "Items") {
        auto value = engine::json::detail::ParseText(wrappedText, nullptr);
        if (!value || !value->is_object()) return std::nullopt;
        auto it = value->find(std::string(key));
        if (it == value->end()) return std::vector<T>{};
        if (!it->is_array()) return std::nullopt;
        std::vector<T> items;
        items.reserve(it->size());
        for (auto& element : *it) {
            auto record = engine::json::Parse<T>(element);
            if (!record) return std::nullopt;
            items.push_back(std::move(*record));
        }
        return items;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false,
                              std::string_view key = "Items") {
        nlohmann::ordered_json wrapper = nlohmann::ordered_json::object();
        wrapper[std::string(key)] = array;
        return wrapper.dump(prettyPrint ? 4 : -1, ' ', false,
                            nlohmann::ordered_json::error_handler_t::replace);
    }
};

}  // namespace app
