/*
 * Outgoing operations turn their arguments into a STOMP frame and pass it through Emit, which
 * serialises it and hands the text to Send at once. Plain requests go through Request and
 * SocketSend, while connecting and ending a game build their frames directly. The static
 * `sessionID` and `session` tie the calls together: StartSocket derives the second from the first,
 * and later SocketSend calls put it in their headers. Incoming text takes the opposite path, being
 * deserialised, matched by kind, checked against its record type and stored as raw text for a
 * later reader.
 */
#include "bingo/WithStompSocket.hpp"

#include "bingo/BingoApi.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/Controller.hpp"
#include "ui/LogsController.hpp"

using engine::Log;
using StompHelper::StompFrame;
using StompHelper::StompHeaders;
using StompHelper::StompMessage;

namespace Bingo {

// A second non-empty destination is ignored, so switching sessions takes two calls: first the
// empty text, then the new destination.
void WithStompSocket::SetSessionDestination(const std::string& destination) {
    if (destination.empty())
        sessionID.clear();
    else if (sessionID.empty())
        sessionID = destination;
}

void WithStompSocket::Emit(const StompMessage& frame) {
    Send(serializer.Serialize(frame));
}

// Only builds the frame; nothing is sent until the caller passes the result to Emit.
StompMessage WithStompSocket::Subscribe(const char* id, const std::string& destination) {
    StompMessage frame(StompFrame::SUBSCRIBE);
    frame.Set("id", id);
    frame.Set("destination", destination);
    return frame;
}

void WithStompSocket::StartSocket(const std::string& username) {
    StompHeaders headers{{"user", username}};
    if (!sessionID.empty()) {
        // The id is what follows the first 11 characters: a 13-character destination yields its
        // last two. The size check matters because substr throws when the start lies past the end;
        // a destination of 11 characters or fewer leaves `session` as it was.
        if (sessionID.size() > kSessionPrefix) session = sessionID.substr(kSessionPrefix);
        headers.Set("session", session);
        headers.Set("simpSessionId", session);
    }
    StompMessage connect(StompFrame::CONNECT, {}, std::move(headers));
    connect.Set("accept-version", "1.1");
    if (!sessionID.empty()) {
        connect.Set("simpSessionId", session);
        connect.Set("session", session);
    }
    connect.Set("host", "");
    Emit(connect);
    // STOMP expects CONNECT before any other client frame, so the subscriptions follow it. The
    // session one is skipped while no destination is known. The ids "sub-0" and "sub-1" must
    // differ, since they tell the subscriptions of one connection apart.
    if (!sessionID.empty()) SessionSub();
    Emit(Subscribe("sub-1", defaultDestination));
}

void WithStompSocket::SessionSub() {
    Emit(Subscribe("sub-0", sessionID));
    Log::Info("Session: " + session);
}

// Subscribes to `sessionID` as it stands, without a CONNECT, so the destination has to be set and
// the connection started beforehand.
void WithStompSocket::ConnectToSession() {
    Emit(Subscribe("sub-0", sessionID));
}

void WithStompSocket::ReconnectSocket(const std::string& username) {
    Log::Warning("ReconnectSocket");
    // StartSocket goes first because it refreshes `session`, which the Reconnect request then
    // carries in its headers.
    StartSocket(username);
    Reconnect(username);
}

// `name` goes only to the log; the receiver tells these requests apart by destination, as their
// bodies hold just the user name.
void WithStompSocket::Request(const char* name, const std::string& destination,
                              const std::string& username) {
    Log::Warning(name);
    SocketSend(destination, UserNameContent{username});
}

void WithStompSocket::Reconnect(const std::string& username) {
    Request("Reconnect", wire::kBingoUpdateSession, username);
}

void WithStompSocket::GetOldCards(const std::string& username) {
    Request("GetOldCards", wire::kBingoCardsGet, username);
}

void WithStompSocket::GetOldNumbers(const std::string& username) {
    Request("GetOldNumbers", wire::kBingoGameNumbers, username);
}

void WithStompSocket::StartGame(const std::string& username) {
    Request("StartGame", wire::kBingoGameStart, username);
}

void WithStompSocket::GetCard(const std::string& username, int count) {
    Log::Warning("GetCard");
    GetCardContent body;
    body.userName = username;
    body.card = count;
    // The price is read when the request is built, so it reflects the ticket price at that moment.
    body.cardPrice = Controller::TicketPrice();
    SocketSend(wire::kBingoCardsCreate, body);
}

void WithStompSocket::NumberEccept(const AcceptNumberContent& acceptNumber) {
    Log::Warning("NumberEccept");
    SocketSend(wire::kBingoGameGetNumber, acceptNumber);
}

void WithStompSocket::NumberCrossOut(const std::string& username, int cardNumber, int number) {
    Log::Warning("NumberCrossOut");
    CrossOutNumberContent body;
    body.userName = username;
    body.card = cardNumber;
    body.cardPrice = 0;
    body.number = number;
    SocketSend(wire::kBingoCardsNumber, body);
}

void WithStompSocket::LineCrossOut(const LineContent& lineContent) {
    Log::Warning("LineCrossOut");
    SocketSend(wire::kBingoGameLine, lineContent);
}

void WithStompSocket::EndGame(const std::string& username) {
    Log::Warning("EndGame");
    Log::Info("End Game");
    // Built by hand because SocketSend sets no "message-type" header. Unlike SocketSend's frames,
    // this one carries no session id.
    StompMessage frame(StompFrame::SEND, WriteRecord(UserNameContent{username}));
    frame.Set("content-type", "application/json");
    frame.Set("message-type", "EndGame");
    frame.Set("destination", wire::kBingoGameEnd);
    Emit(frame);
}

// Sends nothing itself; the CONNECT frame comes from StartSocket.
void WithStompSocket::ws_OnOpen() {
    Project::Utilities::LogsController::message = "Open";
    Log::Info("Open");
}

namespace {

// Fills `mailbox` with the body when it reads as T; false (and one log line) otherwise.
template <class T>
bool Deliver(const std::string& kind, const std::string& body, std::string& mailbox) {
    // The parsed record serves only as a check and is discarded. On failure the mailbox keeps its
    // earlier content.
    if (!ReadRecord<T>(body)) {
        Log::Error("Channel message " + kind + " does not read as its record; dropped");
        return false;
    }
    // Assignment replaces whatever is there, so of two messages of one kind arriving before the
    // mailbox is read, only the later survives.
    mailbox = body;
    return true;
}

}  // namespace

void WithStompSocket::Receive(const std::string& text) {
    auto* api = BingoApi::instance;
    if (!api) return Receive(text, nullptr);
    // These are references into the live BingoApi instance, so the struct is built afresh for each
    // text and must not outlive the call.
    const Mailboxes to{api->gameDataString,     api->numberString, api->oldNumbers,
                       api->crossOutNumber,     api->wonLine,      api->cardErrorString,
                       BingoApi::SocketGameOver};
    Receive(text, &to);
}

void WithStompSocket::Receive(const std::string& text, const Mailboxes* to) {
    StompMessage frame = serializer.Deserialize(text);
    if (frame.Command != StompFrame::MESSAGE) {
        // Logged text from the channel is cut to 32 characters, so an oversized command or kind
        // cannot flood the log.
        Log::Warning("Channel frame " + frame.Command.substr(0, 32) + " ignored");
        return;
    }
    const std::string kind = frame["message-type"];
    if (!to) {
        Log::Warning("Channel message " + kind.substr(0, 32) + " with no bingo screen; dropped");
        return;
    }
    // Kinds match exactly, including case: "cards" would end in the unknown branch. Each kind is
    // paired with the record type its body must read as.
    if (kind == "Cards")
        Deliver<GameField>(kind, frame.Body, to->cards);
    else if (kind == "Number")
        Deliver<NumberWithIndex>(kind, frame.Body, to->number);
    else if (kind == "OldNumbers")
        Deliver<OldNumbers>(kind, frame.Body, to->oldNumbers);
    else if (kind == "CrossOut")
        Deliver<NumberWithPositionAndState>(kind, frame.Body, to->crossOut);
    else if (kind == "WonLine")
        Deliver<WonLine>(kind, frame.Body, to->wonLine);
    else if (kind == "CardError")
        Deliver<CardError>(kind, frame.Body, to->cardError);
    else if (kind == "GameOver")
        to->gameOver = true;
    else
        Log::Warning("Channel message of unknown kind " + kind.substr(0, 32) + " dropped");
}

// The lambdas capture nothing and call static operations, so the hooks depend on no object's
// lifetime. Installing again simply assigns them anew.
void WithStompSocket::InstallHooks() {
    BingoHooks::StartSocket = [](const std::string& user) { StartSocket(user); };
    BingoHooks::GetOldCards = [](const std::string& user) { GetOldCards(user); };
    BingoHooks::GetOldNumbers = [](const std::string& user) { GetOldNumbers(user); };
    BingoHooks::StartGame = [](const std::string& user) { StartGame(user); };
    BingoHooks::NumberEccept = [](const AcceptNumberContent& body) { NumberEccept(body); };
    BingoHooks::NumberCrossOut = [](const std::string& user, int card, int number) {
        NumberCrossOut(user, card, number);
    };
    BingoHooks::LineCrossOut = [](const LineContent& body) { LineCrossOut(body); };
    BingoHooks::SetSessionDestination = [](const std::string& d) { SetSessionDestination(d); };
}

}  // namespace Bingo
