#pragma once
// StompFrame: the STOMP 1.1 frame commands the message channel uses, each
// the text of its own name. Plain constants, so a frame built with one
// reads the same on both ends.

namespace StompHelper {

struct StompFrame {
    static constexpr const char* CONNECT = "CONNECT";
    static constexpr const char* DISCONNECT = "DISCONNECT";
    static constexpr const char* SUBSCRIBE = "SUBSCRIBE";
    static constexpr const char* UNSUBSCRIBE = "UNSUBSCRIBE";
    static constexpr const char* SEND = "SEND";
    static constexpr const char* CONNECTED = "CONNECTED";
    static constexpr const char* MESSAGE = "MESSAGE";
    static constexpr const char* ERROR = "ERROR";
};

}  // namespace StompHelper
