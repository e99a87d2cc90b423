#pragma once
// StompMessageSerializer: turns a StompMessage into the text of one STOMP
// frame and reads such a text back.
//
// Serialize writes the command line, "name:value" lines in header order, an
// empty line, the body and one NUL; nothing is escaped or trimmed.
// Deserialize accepts lines ended by LF, CR or CRLF. Header lines are split
// at ":": a line that gives exactly two pieces sets its trimmed name and
// value (a later repeat wins), any other line is dropped, so a value holding
// ":" is lost. The body is the rest of the text less every trailing CR, LF and
// NUL, and "content-length" is recomputed from it, never taken from the text.
// Any input gives a frame (an empty text gives an empty command).
#include <string>
#include <string_view>

#include "engine/net/StompMessage.hpp"

namespace StompHelper {

class StompMessageSerializer {
public:
    std::string Serialize(const StompMessage& message) const;
    StompMessage Deserialize(std::string_view message) const;
};

}  // namespace StompHelper
