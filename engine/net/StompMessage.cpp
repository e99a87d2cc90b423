/*
 * Stores headers in a vector that fixes their order and a map from name to position that finds
 * them, and builds messages whose content-length fits the body they were given.
 */
#include "engine/net/StompMessage.hpp"

namespace StompHelper {

namespace {

const std::string kEmpty;

}  // namespace

StompHeaders::StompHeaders(std::initializer_list<Entry> entries) {
    for (const auto& [name, value] : entries) Set(name, value);
}

void StompHeaders::Set(std::string_view name, std::string_view value) {
    // The current size is the position a new entry will take. Positions stay valid because entries
    // are never removed or reordered.
    const auto [it, added] = index_.try_emplace(std::string(name), entries_.size());
    if (added) {
        entries_.emplace_back(std::string(name), std::string(value));
    } else {
        entries_[it->second].second.assign(value);
    }
}

const std::string& StompHeaders::Get(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    return it == index_.end() ? kEmpty : entries_[it->second].second;
}

bool StompHeaders::Contains(std::string_view name) const {
    return index_.find(std::string(name)) != index_.end();
}

StompMessage::StompMessage(std::string command) : Command(std::move(command)) {
    Headers.Set("content-length", "0");
}

StompMessage::StompMessage(std::string command, std::string body)
    : StompMessage(std::move(command), std::move(body), StompHeaders{}) {}

StompMessage::StompMessage(std::string command, std::string body, StompHeaders headers)
    : Command(std::move(command)), Body(std::move(body)), Headers(std::move(headers)) {
    // Measures the member, as the parameter has been moved from by now. Assigning Body later
    // leaves this header unchanged.
    Headers.Set("content-length", std::to_string(Body.size()));
}

}  // namespace StompHelper
