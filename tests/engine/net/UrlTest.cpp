/*
 * Covers the URL helpers and the reachability switch through tables of inputs and exact results.
 * UrlEncode works octet by octet and FormEncode builds on the same encoding, while HostOf and
 * ParseServerAddress take addresses apart. The reachability override is state shared by the whole
 * process, so the test that sets it also clears it.
 */
#include "engine/net/Url.hpp"

#include <gtest/gtest.h>

#include "engine/net/Reachability.hpp"

using namespace engine::net;

TEST(Url, EncodeKeepsOnlyUnreservedCharacters) {
    // A space becomes %20, not a plus sign, and a percent sign is itself encoded so that decoding
    // gives it back. The letter ü is two octets in UTF-8 and so gives two escapes. The last case
    // needs its length of 5 because of the NUL inside.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Player_01-a.b~", "Player_01-a.b~"},
        {"a b", "a%20b"},
        {"x&admin=1", "x%26admin%3D1"},
        {"../etc?#", "..%2Fetc%3F%23"},
        {"100%+", "100%25%2B"},
        {"ü", "%C3%BC"},
        {std::string("a\0b\r\n", 5), "a%00b%0D%0A"},
    };
    for (const auto& [raw, encoded] : cases) EXPECT_EQ(UrlEncode(raw), encoded) << raw;
}

TEST(Url, FormEncodeJoinsEncodedFieldsInOrder) {
    // The fields stay in the given order, b before a&. An & or = inside a field is encoded, so the
    // bare ones can only be separators.
    EXPECT_EQ(FormEncode({{"b", "2 3"}, {"a&", "="}}), "b=2%203&a%26=%3D");
    EXPECT_EQ(FormEncode({}), "");
}

TEST(Url, HostOf) {
    EXPECT_EQ(HostOf("http://127.0.0.1:8080/api/users/info?x=1"), "127.0.0.1");
    EXPECT_EQ(HostOf("https://Example.org/path"), "Example.org");
    EXPECT_EQ(HostOf("http://[::1]:99/"), "::1");
    EXPECT_EQ(HostOf("http://"), "");
}

TEST(Url, ParseServerAddressKeepsSchemeHostAndPortOnly) {
    struct Case {
        const char* url;
        const char* base;
        const char* withPort;
    };
    // The scheme is lowercased and trailing slashes go. BaseWithPort fills in 443 for https and 80
    // for http when none is given. IPv6 brackets stay, unlike in HostOf, because the result must
    // work as a URL again.
    for (const Case& c : std::initializer_list<Case>{
             {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
             {"http://127.0.0.1:8080///", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
             {"HTTPS://games.example", "https://games.example", "https://games.example:443"},
             {"http://h/", "http://h", "http://h:80"},
             {"http://[::1]:9000", "http://[::1]:9000", "http://[::1]:9000"},
         }) {
        std::string error;
        auto address = ParseServerAddress(c.url, &error);
        ASSERT_TRUE(address) << c.url << ": " << error;
        EXPECT_EQ(address->Base(), c.base) << c.url;
        EXPECT_EQ(address->BaseWithPort(), c.withPort) << c.url;
    }
}

TEST(Url, ParseServerAddressRefusesAnythingElseWithAReason) {
    for (const char* url : {"ftp://x", "http://", "http:///", "http://h:99999", "http://h:0",
                            "http://h:", "http://h:8a", "http://h/api", "http://h:80/path",
                            "http://h?x=1", "http://user@h", "localhost:8080", "/some/path", "",
                            "http://[::1", "http://[]:80", "http://[::1]x"}) {
        // A fresh string for each address, so a reason left from the round before cannot pass for
        // this one.
        std::string error;
        EXPECT_FALSE(ParseServerAddress(url, &error)) << url;
        EXPECT_FALSE(error.empty()) << url;
        EXPECT_EQ(error.find('\n'), std::string::npos) << url;
    }
}

TEST(Reachability, OverrideDecidesAndLocalHostsAreAlwaysReachable) {
    EXPECT_TRUE(Reachability::IsLocalHost("127.0.0.1"));
    EXPECT_TRUE(Reachability::IsLocalHost("127.8.9.10"));
    EXPECT_TRUE(Reachability::IsLocalHost("::1"));
    EXPECT_TRUE(Reachability::IsLocalHost("localhost"));
    EXPECT_FALSE(Reachability::IsLocalHost("192.0.2.1"));  // TEST-NET, never ours
    EXPECT_FALSE(Reachability::IsLocalHost(""));
    EXPECT_TRUE(Reachability::IsReachable("127.0.0.1"));

    Reachability::SetOverride(false);
    EXPECT_FALSE(Reachability::IsReachable("127.0.0.1"));
    EXPECT_FALSE(Reachability::IsNetworkAvailable());
    Reachability::SetOverride(true);
    EXPECT_TRUE(Reachability::IsReachable("192.0.2.1"));
    Reachability::SetOverride(std::nullopt);
    EXPECT_FALSE(Reachability::Override());
}
