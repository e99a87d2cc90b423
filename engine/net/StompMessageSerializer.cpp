/*
 * Writes a message as one block of frame text and parses such text line by line. Parsing runs
 * through a single LineReader: it yields the command, then header lines up to the first empty one,
 * and what it has not consumed becomes the body. The constructor of StompMessage then sets the
 * content-length.
 */
#include "engine/net/StompMessageSerializer.hpp"

#include <optional>

namespace StompHelper {

namespace {

// Reads lines as a text reader does: a line ends at LF, CR or CRLF; the
// last line needs no ending; at the end of the text there is no line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // Returns a view into the text and moves past the line ending. With "A\r\n\nB" it gives "A",
    // then an empty line, and Rest() is "B". The position never passes the end of the text, so
    // Rest() is valid at any time.
    std::optional<std::string_view> Next() {
        if (pos_ >= text_.size()) return std::nullopt;
        const size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            const std::string_view line = text_.substr(pos_);
            pos_ = text_.size();
            return line;
        }
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return line;
    }

    std::string_view Rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimFrameEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\0')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string StompMessageSerializer::Serialize(const StompMessage& message) const {
    // The 3 covers the LF after the command, the empty line and the NUL; each header adds 2 for
    // its colon and LF.
    size_t size = message.Command.size() + message.Body.size() + 3;
    for (const auto& [name, value] : message.Headers) size += name.size() + value.size() + 2;

    std::string text;
    text.reserve(size);
    text += message.Command;
    text += '\n';
    for (const auto& [name, value] : message.Headers) {
        text += name;
        text += ':';
        text += value;
        text += '\n';
    }
    text += '\n';
    text += message.Body;
    // Added as a char, because a "\0" literal would count as an empty C string and append nothing.
    text += '\0';
    return text;
}

StompMessage StompMessageSerializer::Deserialize(std::string_view message) const {
    LineReader reader(message);
    std::string command(reader.Next().value_or(std::string_view{}));

    StompHeaders headers;
    while (const auto line = reader.Next()) {
        if (line->empty()) break;
        const size_t colon = line->find(':');
        if (colon == std::string_view::npos) continue;
        if (line->find(':', colon + 1) != std::string_view::npos) continue;
        headers.Set(Trim(line->substr(0, colon)), Trim(line->substr(colon + 1)));
    }

    // For "MESSAGE\nid: 7\n\nhi\n" plus a NUL the body is "hi", id is "7" and content-length
    // becomes 2.
    return StompMessage(std::move(command), std::string(TrimFrameEnd(reader.Rest())),
                        std::move(headers));
}

}  // namespace StompHelper
