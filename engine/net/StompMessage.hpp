#pragma once
// StompMessage: one STOMP frame as plain data (command, headers, body), with
// no knowledge of who sends it or where.
//
// Headers keep their insertion order, because the order is what goes on the
// wire; setting a name that is present replaces its value where it stands.
// Reading an absent header gives the empty text. Every constructor leaves a
// "content-length" header holding the body's length in octets (the body is
// UTF-8 text held as bytes, so that is its size). The three-argument
// constructor keeps the caller's headers as they are, order and values, and
// only then sets "content-length", replacing a stale one in place.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StompHelper {

class StompHeaders {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    StompHeaders() = default;
    StompHeaders(std::initializer_list<Entry> entries);

    void Set(std::string_view name, std::string_view value);
    // The value, or the empty text when the header is absent.
    const std::string& Get(std::string_view name) const;
    bool Contains(std::string_view name) const;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& operator[](size_t index) const { return entries_[index]; }

    friend bool operator==(const StompHeaders& a, const StompHeaders& b) {
        return a.entries_ == b.entries_;
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class StompMessage {
public:
    explicit StompMessage(std::string command);
    StompMessage(std::string command, std::string body);
    StompMessage(std::string command, std::string body, StompHeaders headers);

    // Reads "" for an absent header; use Set to write one.
    const std::string& operator[](std::string_view name) const { return Headers.Get(name); }
    void Set(std::string_view name, std::string_view value) { Headers.Set(name, value); }

    std::string Command;
    std::string Body;
    StompHeaders Headers;
};

}  // namespace StompHelper
