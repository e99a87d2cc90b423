/*
 * Feeds fixed JSON strings to the app's readers and writers and compares the results, with no
 * server or running app. Reading a server answer gives a record, a refusal or neither, and the
 * tests cover all three outcomes. The rest check the exact text that is written, what the log form
 * hides, and the wrapper object that lets a bare array be read and written. The tests share no
 * changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include "app/JsonHelper.hpp"
#include "app/Records.hpp"

namespace {

using app::ReadUserInfoAnswer;

// The pieces join into one object. Its numbers all differ, so a value read into the wrong field is
// noticed.
const char* kFullUser =
    R"({"username":"u1","familyName":"Lee","name":"Ann","caloriesBalance":250,"balance":1000,)"
    R"("freeSpins":2,"lastBet":10,"level":3,"progress":40,"bonusGameProgress":5,)"
    R"("burnedCalories":70,"slotAvailable":true,"dailySpinAvailable":false,"bonusGameAvailable":true})";

TEST(Records, UserInfoReadsEveryFieldAndIgnoresUnknownKeys) {
    std::string text = std::string(kFullUser);
    // Inserts just before the closing brace, which keeps the JSON valid while adding an unknown
    // key with nested content.
    text.insert(text.size() - 1, R"(,"extra":{"a":[1,2]})");
    auto answer = ReadUserInfoAnswer(text);
    ASSERT_TRUE(answer.record);
    EXPECT_FALSE(answer.refusal);
    const auto& u = *answer.record;
    EXPECT_EQ(u.username, "u1");
    EXPECT_EQ(u.familyName, "Lee");
    EXPECT_EQ(u.name, "Ann");
    EXPECT_EQ(u.caloriesBalance, 250);
    EXPECT_EQ(u.balance, 1000);
    EXPECT_EQ(u.freeSpins, 2);
    EXPECT_EQ(u.lastBet, 10);
    EXPECT_EQ(u.level, 3);
    EXPECT_EQ(u.progress, 40);
    EXPECT_EQ(u.bonusGameProgress, 5);
    EXPECT_EQ(u.burnedCalories, 70);
    EXPECT_TRUE(u.slotAvailable);
    EXPECT_FALSE(u.dailySpinAvailable);
    EXPECT_TRUE(u.bonusGameAvailable);
}

// A missing key is accepted and leaves the default, whereas a key that is present with null makes
// the whole answer unreadable, as "null field" below shows.
TEST(Records, MissingKeysStayAtDefaults) {
    auto answer = ReadUserInfoAnswer(R"({"name":"Ann"})");
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->name, "Ann");
    EXPECT_EQ(answer.record->balance, 0);
    EXPECT_EQ(answer.record->username, "");
}

// The refusal flag separates an answer in which the server reports an error from text that simply
// cannot be read; neither gives a record.
struct BadAnswer {
    const char* what;
    const char* text;
    bool refusal;
};

class UnreadableAnswers : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(UnreadableAnswers, GiveNoRecord) {
    auto answer = ReadUserInfoAnswer(GetParam().text);
    EXPECT_FALSE(answer.record) << GetParam().what;
    EXPECT_EQ(static_cast<bool>(answer.refusal), GetParam().refusal) << GetParam().what;
}

// One field of the wrong type rejects the whole record: with "balance":"100" the valid name is
// lost too. A refusal is looser, since an error of 5 still counts as one.
INSTANTIATE_TEST_SUITE_P(
    Records, UnreadableAnswers,
    ::testing::Values(BadAnswer{"empty", "", false}, BadAnswer{"blank", "  \n", false},
                      BadAnswer{"malformed", R"({"name":"Ann",)", false},
                      BadAnswer{"array", R"([{"name":"Ann"}])", false},
                      BadAnswer{"number", "42", false},
                      BadAnswer{"string for int", R"({"name":"Ann","balance":"100"})", false},
                      BadAnswer{"null field", R"({"name":null})", false},
                      BadAnswer{"object for string", R"({"name":{"first":"Ann"}})", false},
                      BadAnswer{"error answer", R"({"error":"unauthorized","status":401})", true},
                      BadAnswer{"error of wrong type", R"({"error":5,"message":7})", true}));

// A null error counts as no error, and a message or status alone, even 503, does not make a
// refusal.
TEST(Records, RefusalNeedsAnErrorKey) {
    EXPECT_FALSE(app::ReadRefusal(R"({"error":null,"message":"x"})"));
    EXPECT_FALSE(app::ReadRefusal(R"({"message":"x","status":503})"));
    auto refusal =
        app::ReadRefusal(R"({"error":"e","error_descrition":"d","message":"m","status":400})");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->error, "e");
    EXPECT_EQ(refusal->error_descrition, "d");
    EXPECT_EQ(refusal->message, "m");
    EXPECT_EQ(refusal->status, 400);
}

TEST(Records, LoginAnswerReadsTheToken) {
    auto answer = app::ReadLoginAnswer(
        R"({"access_token":"tok","token_type":"bearer","refresh_token":"r","expires_in":60,"scope":"s","jti":"j"})");
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->access_token, "tok");
    EXPECT_EQ(answer.record->expires_in, 60);
}

// The text is compared exactly, so reordering the fields of the record would change the output and
// fail here.
TEST(Records, UserTokenIsWrittenInDeclarationOrder) {
    EXPECT_EQ(app::WriteUserToken({"play", "id1"}), R"({"playToken":"play","username":"id1"})");
}

// Secrets are hidden by key at any depth, here also inside an array row, while harmless values
// such as the name stay readable. Text that is not JSON passes unchanged when short and is cut
// when long: 5000 characters come out as fewer than 500.
TEST(Records, LogFormHidesSecretsWhereverTheyAre) {
    std::string logged =
        app::ForLog(R"({"access_token":"T0KEN","refresh_token":"R3FRESH","scope":"x",)"
                    R"("rows":[{"username":"ID42","name":"Ann"}],"playToken":"PLAY"})");
    EXPECT_EQ(logged.find("T0KEN"), std::string::npos);
    EXPECT_EQ(logged.find("R3FRESH"), std::string::npos);
    EXPECT_EQ(logged.find("ID42"), std::string::npos);
    EXPECT_EQ(logged.find("PLAY\""), std::string::npos);
    EXPECT_NE(logged.find("\"name\":\"Ann\""), std::string::npos);
    EXPECT_NE(logged.find("<hidden>"), std::string::npos);
    EXPECT_EQ(app::ForLog("plain text"), "plain text");
    EXPECT_LT(app::ForLog(std::string(5000, 'x')).size(), 500u);
}

TEST(JsonHelper, ReadsABareArrayThroughTheWrapper) {
    std::string answer = R"([{"name":"Ann","balance":5},{"name":"Bob"}])";
    // Wrap only joins strings and does not check the array, so bad input shows up later, in
    // FromJson.
    std::string wrapped = app::JsonHelper::Wrap(answer);
    EXPECT_EQ(wrapped, std::string(R"({"Items":)") + answer + "}");
    auto rows = app::JsonHelper::FromJson<app::UserInfo>(wrapped);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].balance, 5);
    EXPECT_EQ((*rows)[1].name, "Bob");

    // One bad row rejects the whole list. An empty answer wraps to {"Items":}, which is not valid
    // JSON and gives no list, while {} is valid and gives an empty one.
    EXPECT_FALSE(app::JsonHelper::FromJson<app::UserInfo>(app::JsonHelper::Wrap("[{\"name\":1}]")));
    EXPECT_FALSE(app::JsonHelper::FromJson<app::UserInfo>(app::JsonHelper::Wrap("")));
    EXPECT_TRUE(app::JsonHelper::FromJson<app::UserInfo>("{}")->empty());
}

TEST(JsonHelper, WritesAnArrayInsideTheWrapper) {
    std::vector<app::UserToken> list{{"a", "b"}};
    EXPECT_EQ(app::JsonHelper::ToJson(list), R"({"Items":[{"playToken":"a","username":"b"}]})");
    EXPECT_NE(app::JsonHelper::ToJson(list, true).find('\n'), std::string::npos);
    // The third argument renames the wrapper key, and the reader must be given the same name to
    // find the array.
    auto back = app::JsonHelper::FromJson<app::UserToken>(
        app::JsonHelper::ToJson(list, false, "Equipments"), "Equipments");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].username, "b");
}

}  // namespace
