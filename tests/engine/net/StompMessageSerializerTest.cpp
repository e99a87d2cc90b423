/*
 * Runs the STOMP text codec in both directions over fixed tables, then over broken, very large and
 * random input. A text goes through Deserialize into a StompMessage, whose command, headers and
 * body are compared with the table. ExpectStable then sends that frame through Serialize and
 * Deserialize once more and demands the same frame. The tests share one const serializer and build
 * their own data, so their order does not matter.
 */
#include "engine/net/StompMessageSerializer.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"

using namespace StompHelper;
using namespace std::string_literals;

namespace {

using Entries = std::vector<StompHeaders::Entry>;

// Copies the headers into a plain vector, so that one comparison covers names, values and their
// order.
Entries EntriesOf(const StompMessage& frame) {
    return {frame.Headers.begin(), frame.Headers.end()};
}

const StompMessageSerializer serializer;

// A parsed frame writes out as text that parses back to the same frame.
void ExpectStable(const StompMessage& frame, const std::string& context) {
    // Two parsed frames are compared here, not two texts: parsing trims and drops things, so a raw
    // text need not come back as it was.
    const StompMessage again = serializer.Deserialize(serializer.Serialize(frame));
    EXPECT_EQ(again.Command, frame.Command) << context;
    EXPECT_EQ(again.Body, frame.Body) << context;
    EXPECT_EQ(again.Headers, frame.Headers) << context;
    // This looks at the first frame, so it shows that the length was already right before
    // Serialize ran.
    EXPECT_EQ(frame["content-length"], std::to_string(frame.Body.size())) << context;
}

}  // namespace

TEST(StompMessageSerializer, SerializeWritesCommandHeadersEmptyLineBodyAndNul) {
    StompMessage frame("SEND", "{\"a\":1}", {{"destination", "/app/x"}});
    frame.Set("odd", " kept as:is ");
    // The constructor appends content-length after the headers it is given, so it follows
    // destination, and odd comes last because it is set later. Its value is written untouched,
    // though Deserialize would drop that line for its second colon. The s suffix keeps the closing
    // NUL in the expected string.
    EXPECT_EQ(serializer.Serialize(frame),
              "SEND\ndestination:/app/x\ncontent-length:7\nodd: kept as:is \n\n{\"a\":1}\0"s);
}

TEST(StompMessageSerializer, DeserializeReadsLinesAndTrimsTheFrameEnd) {
    struct Case {
        const char* name;
        std::string text;
        std::string command;
        Entries headers;
        std::string body;
    };
    // In the blank-line case the line holds one space, so it does not end the headers: it has no
    // colon and is dropped, and the k:v after it still counts. CR, LF and NUL at the end of a body
    // go in whatever order they stand.
    const Case cases[] = {
        {"LF", "MESSAGE\na:1\nb:2\n\nbody\0"s, "MESSAGE", {{"a", "1"}, {"b", "2"}}, "body"},
        {"CRLF", "MESSAGE\r\na:1\r\n\r\nbody\r\n"s, "MESSAGE", {{"a", "1"}}, "body"},
        {"CR", "MESSAGE\ra:1\r\rbody"s, "MESSAGE", {{"a", "1"}}, "body"},
        {"trailing CR, LF and NUL", "SEND\n\nbody\r\n\0\0\n"s, "SEND", {}, "body"},
        {"inner line breaks kept", "SEND\n\nline 1\r\nline 2\n\0"s, "SEND", {}, "line 1\r\nline 2"},
        {"second colon drops the line", "SEND\nurl:http://x\nk:v\n\n"s, "SEND", {{"k", "v"}}, ""},
        {"no colon dropped", "SEND\nnothing here\nk:v\n\n"s, "SEND", {{"k", "v"}}, ""},
        {"trimmed", "SEND\n  k \t:  v  \n\n"s, "SEND", {{"k", "v"}}, ""},
        {"empty value and name", "SEND\nk:\n:v\n\n"s, "SEND", {{"k", ""}, {"", "v"}}, ""},
        {"no empty line, no body", "SEND\nk:v"s, "SEND", {{"k", "v"}}, ""},
        {"blank line is not empty", "SEND\n \nk:v\n\n"s, "SEND", {{"k", "v"}}, ""},
    };
    for (const auto& c : cases) {
        const StompMessage frame = serializer.Deserialize(c.text);
        // No case here sends a content-length, so the parser has to add it behind the headers it
        // read.
        Entries expected = c.headers;
        expected.emplace_back("content-length", std::to_string(c.body.size()));
        EXPECT_EQ(frame.Command, c.command) << c.name;
        EXPECT_EQ(frame.Body, c.body) << c.name;
        EXPECT_EQ(EntriesOf(frame), expected) << c.name;
    }
}

// The frames of the STOMP 1.1 standard. Where this codec reads them
// differently from the standard, the case says so: the last of a repeated
// header wins (in the first one's place); values holding ":" are dropped;
// names and values are trimmed; \c \n \\ are not decoded; a received
// "content-length" is ignored and recomputed (appended when absent), so a
// body's own trailing CR, LF or NUL is lost.
TEST(StompMessageSerializer, StandardFramesParseAndWriteBack) {
    struct Case {
        const char* name;
        std::string wire;
        std::string written;
    };
    // The ERROR body is 169 octets once its last line feed is trimmed, so the received 171 becomes
    // 169, and the header keeps its place between content-type and message.
    const Case cases[] = {
        {"CONNECT", "CONNECT\naccept-version:1.1\nhost:stomp.github.org\n\n\0"s,
         "CONNECT\naccept-version:1.1\nhost:stomp.github.org\ncontent-length:0\n\n\0"s},
        {"CONNECTED", "CONNECTED\nversion:1.1\n\n\0"s,
         "CONNECTED\nversion:1.1\ncontent-length:0\n\n\0"s},
        {"SEND", "SEND\ndestination:/queue/a\ncontent-type:text/plain\n\nhello queue a\n\0"s,
         "SEND\ndestination:/queue/a\ncontent-type:text/plain\ncontent-length:13\n\n"
         "hello queue a\0"s},
        {"SUBSCRIBE", "SUBSCRIBE\nid:0\ndestination:/queue/foo\nack:client\n\n\0"s,
         "SUBSCRIBE\nid:0\ndestination:/queue/foo\nack:client\ncontent-length:0\n\n\0"s},
        {"MESSAGE",
         "MESSAGE\nsubscription:0\nmessage-id:007\ndestination:/queue/a\n"
         "content-type:text/plain\n\nhello queue a\0"s,
         "MESSAGE\nsubscription:0\nmessage-id:007\ndestination:/queue/a\n"
         "content-type:text/plain\ncontent-length:13\n\nhello queue a\0"s},
        {"RECEIPT", "RECEIPT\nreceipt-id:message-12345\n\n\0"s,
         "RECEIPT\nreceipt-id:message-12345\ncontent-length:0\n\n\0"s},
        {"ERROR, multi-line body; its content-length is recomputed",
         "ERROR\nreceipt-id:message-12345\ncontent-type:text/plain\ncontent-length:171\n"
         "message:malformed frame received\n\nThe message:\n-----\nMESSAGE\n"
         "destined:/queue/a\nreceipt:message-12345\n\nHello queue a!\n-----\n"
         "Did not contain a destination header, which is REQUIRED\nfor message propagation.\n\0"s,
         "ERROR\nreceipt-id:message-12345\ncontent-type:text/plain\ncontent-length:169\n"
         "message:malformed frame received\n\nThe message:\n-----\nMESSAGE\n"
         "destined:/queue/a\nreceipt:message-12345\n\nHello queue a!\n-----\n"
         "Did not contain a destination header, which is REQUIRED\nfor message propagation.\0"s},
        {"repeated header: the standard keeps World, the last one wins here",
         "MESSAGE\nfoo:World\nfoo:Hello\n\n\0"s, "MESSAGE\nfoo:Hello\ncontent-length:0\n\n\0"s},
        {"value with a colon: the standard keeps it, it is dropped here",
         "MESSAGE\nfoo:a:b\nbar:c\n\n\0"s, "MESSAGE\nbar:c\ncontent-length:0\n\n\0"s},
        {"padding: the standard keeps it, it is trimmed here", "MESSAGE\n foo : bar \n\n\0"s,
         "MESSAGE\nfoo:bar\ncontent-length:0\n\n\0"s},
        {"escapes: the standard decodes them, they stay as sent here",
         "MESSAGE\nfoo:a\\nb\\\\c\\cd\n\n\0"s,
         "MESSAGE\nfoo:a\\nb\\\\c\\cd\ncontent-length:0\n\n\0"s},
        {"content-length: the standard keeps the body's own line feed, it is lost here",
         "MESSAGE\ncontent-length:6\n\nhello\n\0"s, "MESSAGE\ncontent-length:5\n\nhello\0"s},
    };
    for (const auto& c : cases) {
        const StompMessage frame = serializer.Deserialize(c.wire);
        EXPECT_EQ(serializer.Serialize(frame), c.written) << c.name;
        ExpectStable(frame, c.name);
    }
}

TEST(StompMessageSerializer, BadInputStillGivesAFrame) {
    std::string manyHeaders = "SEND\n";
    // Each name comes up twice, 5000 lines apart: h0 gets 0 and then 5000, h4999 gets 4999 and
    // then 9999. With the later value winning, 5000 headers remain, and content-length makes 5001.
    for (int i = 0; i < 10000; ++i)
        manyHeaders += "h" + std::to_string(i % 5000) + ":" + std::to_string(i) + "\n";
    manyHeaders += "\nbody\0"s;

    struct Case {
        const char* name;
        std::string text;
        std::string command;
        size_t headers;  // content-length included
        size_t bodySize;
    };
    // Three NULs alone stay as the command, because the frame end is trimmed from the body and not
    // from the first line. Invalid UTF-8 is split like other bytes: two form the command, one
    // header is read and four are left as the body.
    const Case cases[] = {
        {"empty", "", "", 1, 0},
        {"no line feed", "CONNECT", "CONNECT", 1, 0},
        {"only NULs", "\0\0\0"s, "\0\0\0"s, 1, 0},
        {"lone CR", "\r", "", 1, 0},
        {"only line feeds", "\n\n\n", "", 1, 0},
        {"invalid UTF-8", "\xFF\xFE\n\xC3(:\x80\n\n\xED\xA0\x80\xC0"s, "\xFF\xFE", 2, 4},
        {"1 MiB body", "SEND\n\n" + std::string(1 << 20, 'x') + "\0"s, "SEND", 1, 1u << 20},
        {"10,000 header lines, 5,000 names", manyHeaders, "SEND", 5001, 4},
    };
    for (const auto& c : cases) {
        const StompMessage frame = serializer.Deserialize(c.text);
        EXPECT_EQ(frame.Command, c.command) << c.name;
        EXPECT_EQ(frame.Headers.size(), c.headers) << c.name;
        EXPECT_EQ(frame.Body.size(), c.bodySize) << c.name;
        ExpectStable(frame, c.name);
    }
    const StompMessage many = serializer.Deserialize(manyHeaders);
    // A replaced header keeps the place of its first line, so h0 is still in front with its second
    // value.
    EXPECT_EQ(many.Headers[0], (StompHeaders::Entry{"h0", "5000"}));
    EXPECT_EQ(many["h4999"], "9999");
}

TEST(StompMessageSerializer, SeededRandomBytesGiveStableFrames) {
    // Bytes drawn mostly from the frame's own punctuation, so lines, colons,
    // empty lines and trailing NULs all come up.
    const char alphabet[] = {'\n', '\r', ':', '\0', ' ', 'a', 'b', '\xC3', '\xFF', '\\'};
    engine::RandomGenerator random(20);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<size_t>(random.Range(0, 64)), '\0');
        // Range has to exclude its upper bound here: alphabet has ten entries, so index 10 would
        // read past the end. About one byte in four then comes from the full range 0 to 255.
        for (char& c : text) {
            c = random.Range(0, 4) == 0 ? static_cast<char>(random.Range(0, 256))
                                        : alphabet[random.Range(0, sizeof alphabet)];
        }
        ExpectStable(serializer.Deserialize(text), "round " + std::to_string(round));
    }
}
