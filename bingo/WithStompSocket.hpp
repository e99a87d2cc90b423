#pragma once
// Bingo::WithStompSocket: the bingo channel's frame builder. Each operation
// builds one STOMP 1.1 frame (CONNECT, SUBSCRIBE, or a SEND of one of the
// bingo bodies to its "/app/" destination), serialises it and hands it to
// `Send`, the transport's hook: empty in the game (nothing leaves the
// device), recorded in tests. Receive is the other way: a transport hands it
// each received text, and a MESSAGE body goes to the session client's
// mailbox named by its "message-type" header, after it has read as its
// record; the session client's watchers apply it.
//
// All static: the session destination set by the session lookup lives for
// the app's life, until it is cleared with the empty text. The session
// client's channel hooks (BingoHooks) call these operations once installed.
#include <string>

#include "bingo/BingoRecords.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Statics.hpp"
#include "engine/net/StompFrame.hpp"
#include "engine/net/StompMessage.hpp"
#include "engine/net/StompMessageSerializer.hpp"
#include "wire/Bingo.hpp"

namespace Bingo {

class WithStompSocket {
public:
    // Characters of the session destination before the session id.
    static constexpr size_t kSessionPrefix = 11;

    static inline StompHelper::StompMessageSerializer serializer;
    static inline std::string defaultDestination = wire::kBingoUserDestination;
    static inline std::string sessionID;
    static inline std::string session;
    // The transport's send: one serialised frame at a time, in building order.
    static inline engine::Hook<void(const std::string& frame)> Send;

    static const std::string& sessionDestination() { return sessionID; }
    // The empty text clears it; otherwise only a first value is kept.
    static void SetSessionDestination(const std::string& destination);
    static void CreateSession(const std::string& id) { SetSessionDestination(id); }

    static void StartSocket(const std::string& username);
    static void SessionSub();
    static void ConnectToSession();
    static void ReconnectSocket(const std::string& username);
    static void Reconnect(const std::string& username);
    static void GetOldCards(const std::string& username);
    static void GetOldNumbers(const std::string& username);
    static void GetCard(const std::string& username, int count);
    static void StartGame(const std::string& username);
    static void NumberEccept(const AcceptNumberContent& acceptNumber);
    static void NumberCrossOut(const std::string& username, int cardNumber, int number);
    static void LineCrossOut(const LineContent& lineContent);
    static void EndGame(const std::string& username);
    template <class T>
    static void SocketSend(const std::string& destination, const T& content);
    // The transport's open callback.
    static void ws_OnOpen();

    // A received text: a MESSAGE of a known kind whose body reads as its
    // record fills its mailbox; anything else is logged once and dropped.
    static void Receive(const std::string& text);

    // The inbound mailboxes Receive fills: the session client's while a bingo
    // screen is open.
    struct Mailboxes {
        std::string& cards;
        std::string& number;
        std::string& oldNumbers;
        std::string& crossOut;
        std::string& wonLine;
        std::string& cardError;
        bool& gameOver;
    };
    // Receive's routing into `to`; null is no bingo screen.
    static void Receive(const std::string& text, const Mailboxes* to);

    // Points the session client's channel hooks at these operations.
    static void InstallHooks();

private:
    static void Emit(const StompHelper::StompMessage& frame);
    static StompHelper::StompMessage Subscribe(const char* id, const std::string& destination);
    static void Request(const char* name, const std::string& destination,
                        const std::string& username);

    static inline engine::StaticReset reset_{[] {
        defaultDestination = wire::kBingoUserDestination;
        sessionID.clear();
        session.clear();
        Send.Reset();
    }};
};

template <class T>
void WithStompSocket::SocketSend(const std::string& destination, const T& content) {
    StompHelper::StompHeaders headers;
    if (!session.empty()) headers.Set("simpSessionId", session);
    StompHelper::StompMessage frame(StompHelper::StompFrame::SEND, WriteRecord(content),
                                    std::move(headers));
    frame.Set("content-type", "application/json");
    frame.Set("destination", destination);
    if (!session.empty()) frame.Set("simpSessionId", session);
    Emit(frame);
}

}  // namespace Bingo
