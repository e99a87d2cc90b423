// The bingo channel's received frames: any text through the STOMP reader
// (StompMessageSerializer::Deserialize) and the channel's routing
// (WithStompSocket::Receive) into a set of mailboxes. A frame read must write
// back to a text that reads as the same frame, and a mailbox the routing fills
// holds a body that reads as its record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bingo/BingoRecords.hpp"
#include "bingo/WithStompSocket.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/StompMessageSerializer.hpp"

namespace {

bool SameFrame(const StompHelper::StompMessage& a, const StompHelper::StompMessage& b) {
    return a.Command == b.Command && a.Body == b.Body && a.Headers == b.Headers;
}

template <class Record>
void RequireReadable(const std::string& mailbox) {
    if (!mailbox.empty() && !Bingo::ReadRecord<Record>(mailbox)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderrLevel(engine::LogLevel::Off), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    StompHelper::StompMessageSerializer serializer;
    auto frame = serializer.Deserialize(text);
    auto again = serializer.Deserialize(serializer.Serialize(frame));
    if (!SameFrame(frame, again)) std::abort();

    std::string cards, number, oldNumbers, crossOut, wonLine, cardError;
    bool gameOver = false;
    const Bingo::WithStompSocket::Mailboxes to{cards,   number,    oldNumbers, crossOut,
                                               wonLine, cardError, gameOver};
    Bingo::WithStompSocket::Receive(text, &to);
    Bingo::WithStompSocket::Receive(text, nullptr);
    RequireReadable<Bingo::GameField>(cards);
    RequireReadable<Bingo::NumberWithIndex>(number);
    RequireReadable<Bingo::OldNumbers>(oldNumbers);
    RequireReadable<Bingo::NumberWithPositionAndState>(crossOut);
    RequireReadable<Bingo::WonLine>(wonLine);
    RequireReadable<Bingo::CardError>(cardError);
    return 0;
}
