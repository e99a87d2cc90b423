/*
 * Checks how a StompMessage stores its command, body and headers before any text is parsed. The
 * constructors put a content-length in place from the body's octet count, and Set then adds or
 * replaces single headers. Most checks compare the ordered header list, because that order is also
 * the order of the lines Serialize writes.
 */
#include "engine/net/StompMessage.hpp"

#include <gtest/gtest.h>

#include "engine/net/StompFrame.hpp"
#include "engine/net/StompMessageSerializer.hpp"

using namespace StompHelper;

namespace {

std::vector<StompHeaders::Entry> Entries(const StompHeaders& headers) {
    return {headers.begin(), headers.end()};
}

}  // namespace

TEST(StompFrame, EachCommandIsItsOwnName) {
    const std::pair<const char*, const char*> commands[] = {
        {StompFrame::CONNECT, "CONNECT"},     {StompFrame::DISCONNECT, "DISCONNECT"},
        {StompFrame::SUBSCRIBE, "SUBSCRIBE"}, {StompFrame::UNSUBSCRIBE, "UNSUBSCRIBE"},
        {StompFrame::SEND, "SEND"},           {StompFrame::CONNECTED, "CONNECTED"},
        {StompFrame::MESSAGE, "MESSAGE"},     {StompFrame::ERROR, "ERROR"},
    };
    // EXPECT_STREQ compares the characters; comparing the two pointers would only compare
    // addresses.
    for (const auto& [constant, name] : commands) EXPECT_STREQ(constant, name);
}

TEST(StompMessage, HeadersKeepInsertionOrderAndASetReplacesInPlace) {
    StompMessage frame(StompFrame::SEND);
    frame.Set("b", "1");
    frame.Set("a", "2");
    frame.Set("content-length", "7");
    frame.Set("b", "3");

    // The constructor has already stored content-length, so it leads although it is set third
    // here. Its value stays 7 with an empty body: Set takes what it is given and does not count
    // again. The second b replaces the first without moving behind a.
    EXPECT_EQ(Entries(frame.Headers),
              (std::vector<StompHeaders::Entry>{{"content-length", "7"}, {"b", "3"}, {"a", "2"}}));
    EXPECT_EQ(frame["b"], "3");
    EXPECT_EQ(frame["missing"], "");
    EXPECT_EQ(frame["B"], "") << "names are case-sensitive";
    EXPECT_FALSE(frame.Headers.Contains("missing")) << "reading adds nothing";
    EXPECT_EQ(frame.Headers.size(), 3u);
}

TEST(StompMessage, SubscribeFrameText) {
    StompMessage frame("SUBSCRIBE");
    frame.Set("id", "sub-1");
    frame.Set("destination", "/training/Test");

    EXPECT_EQ(frame.Body, "");
    // The explicit length of 65 takes in the closing NUL, where the plain constructor would stop:
    // 10 for the command line, 17, 9 and 27 for the headers, 1 for the empty line and 1 for the
    // NUL.
    EXPECT_EQ(
        StompMessageSerializer().Serialize(frame),
        std::string("SUBSCRIBE\ncontent-length:0\nid:sub-1\ndestination:/training/Test\n\n\0", 65));
}

TEST(StompMessage, ContentLengthCountsUtf8Octets) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "0"},
        {R"({"userName":"Test"})", "19"},
        {"{\"userName\":\"\xC3\xA9\"}", "17"},  // "é" is one letter, two octets
        {"\xF0\x9F\x93\xBA", "4"},
        {std::string("a\0b", 3), "3"},
    };
    for (const auto& [body, length] : cases) {
        EXPECT_EQ(StompMessage(StompFrame::SEND, body)["content-length"], length) << body;
        // An empty header list must give the same length as leaving the list out.
        EXPECT_EQ(StompMessage(StompFrame::SEND, body, {})["content-length"], length) << body;
    }
}

TEST(StompMessage, ConstructorsAndTheCallersHeaders) {
    const StompMessage bare(StompFrame::DISCONNECT);
    EXPECT_EQ(Entries(bare.Headers), (std::vector<StompHeaders::Entry>{{"content-length", "0"}}));

    const StompMessage withBody(StompFrame::SEND, "hello");
    EXPECT_EQ(withBody.Body, "hello");
    EXPECT_EQ(Entries(withBody.Headers),
              (std::vector<StompHeaders::Entry>{{"content-length", "5"}}));

    // The caller's headers stay as given; a stale length is corrected where it stands.
    const StompMessage taken(StompFrame::SEND, "hi",
                             {{"user", " Test "}, {"content-length", "99"}, {"x", ""}});
    // Spaces around a value and an empty value survive here, whereas Deserialize would trim the
    // spaces.
    EXPECT_EQ(Entries(taken.Headers), (std::vector<StompHeaders::Entry>{
                                          {"user", " Test "}, {"content-length", "2"}, {"x", ""}}));
    EXPECT_EQ(taken.Command, "SEND");
}
