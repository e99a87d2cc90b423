// Rules and building blocks without HTTP: the digest, ids, the account and board rules.
#include <gtest/gtest.h>

#include <set>

#include "server/Accounts.hpp"
#include "server/Http.hpp"
#include "server/Scoreboard.hpp"
#include "server/SecureRandom.hpp"
#include "server/Sha256.hpp"

namespace server {
namespace {

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(Sha256::HexHash(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::HexHash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::HexHash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes run through many 64-byte blocks, so state carried wrongly from block to
    // block would show here.
    EXPECT_EQ(Sha256::HexHash(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Lengths around the padding boundary (55, 56, 64 bytes).
    EXPECT_EQ(Sha256::HexHash(std::string(55, 'a')),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    // Padding adds one marker byte and an 8-byte length. 55 + 1 + 8 fills a block of 64 exactly,
    // while 56 bytes already need a second block.
    EXPECT_EQ(Sha256::HexHash(std::string(56, 'a')),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(Sha256::HexHash(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(SecureRandom, UrlSafeIdsAreDistinctAndOfTheirLength) {
    // These three bytes split into the 6-bit values 62, 63, 62, 63, the two places where the
    // URL-safe alphabet has "-" and "_". The next case shows that a short tail gets no "="
    // padding.
    EXPECT_EQ(SecureRandom::Base64Url("\xfb\xff\xbf"), "-_-_");
    EXPECT_EQ(SecureRandom::Base64Url("f"), "Zg");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = SecureRandom::UrlSafeId(Accounts::kTokenBytes);
        // 43 characters of 6 bits are what 32 bytes need without padding.
        EXPECT_EQ(id.size(), 43u);
        EXPECT_TRUE(Accounts::IsWellFormedToken(id));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(AccountRules, GuestStartsFromTheSettingsAndSeedGivesTheSameName) {
    AccountSettings settings;
    settings.startingBalance = 250;
    Accounts accounts(settings);
    Rng a(42), b(42);
    Account first = accounts.NewGuest(a, 1000);
    Account second = accounts.NewGuest(b, 1000);
    EXPECT_EQ(first.info.name, second.info.name);
    EXPECT_NE(first.info.username, second.info.username);  // login ids never follow the seed
    EXPECT_EQ(first.info.balance, 250);
    EXPECT_EQ(first.info.level, 1);
    EXPECT_EQ(first.info.name.substr(0, 6), "Guest ");
    EXPECT_NE(first.publicId, first.info.username);
    // A public id does not have the form of a token, so it cannot pass for one.
    EXPECT_FALSE(Accounts::IsWellFormedToken(first.publicId));
}

TEST(AccountRules, AdRewardSaturatesAtIntMax) {
    Accounts accounts({});
    Account account;
    // With 10 coins of room the reward is cut off at the limit instead of wrapping to a negative
    // balance, and the call still reports success.
    account.info.balance = INT_MAX - 10;
    EXPECT_TRUE(accounts.CreditAdReward(account, 0));
    EXPECT_EQ(account.info.balance, INT_MAX);
}

TEST(BoardRules, RowCountFollowsTheCallersRank) {
    // The top has 100 rows and the cap is rank 1000. Ranks from 101 to 1000 extend the answer down
    // to the caller; without a rank, or past the cap, it is the top alone.
    Scoreboard board(100, 1000);
    EXPECT_EQ(board.RowCount(std::nullopt), 100);
    EXPECT_EQ(board.RowCount(1), 100);
    EXPECT_EQ(board.RowCount(100), 100);
    EXPECT_EQ(board.RowCount(150), 150);
    EXPECT_EQ(board.RowCount(1000), 1000);
    EXPECT_EQ(board.RowCount(1001), 100);
}

TEST(HttpHelpers, PercentDecoding) {
    // A plus sign becomes a space, and an escape cut short at the end stays as it is.
    EXPECT_EQ(http::PercentDecode("a%20b+c%2"), "a b c%2");
    // An invalid escape is kept as text, and decoding goes on after it.
    EXPECT_EQ(http::PercentDecode("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace server
