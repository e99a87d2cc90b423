/*
 * Checks the login, user and refusal texts that client and server exchange. SampleUser supplies a
 * filled record and ExpectSameUser compares it with what the client reads back, while the other
 * tests build their small records in place. Unlike an answer with a record, a refusal must be
 * recognised as such and must not yield a user.
 */
#include <gtest/gtest.h>

#include "app/Records.hpp"
#include "server/Records.hpp"

namespace {

// The integers differ from one another, so two swapped fields would show, and the negative balance
// tests the sign. dailySpinAvailable keeps its default while the other two flags are set to true.
app::UserInfo SampleUser() {
    app::UserInfo user;
    user.username = "guest-1";
    user.familyName = "Lee";
    user.name = "Ann";
    user.caloriesBalance = 120;
    user.balance = -5;
    user.freeSpins = 3;
    user.lastBet = 25;
    user.level = 4;
    user.progress = 60;
    user.bonusGameProgress = 2;
    user.burnedCalories = 900;
    user.slotAvailable = true;
    user.bonusGameAvailable = true;
    return user;
}

// Separate checks make a failure name the field that differs. A field added to the user record
// needs a line here, and a value in SampleUser, or it goes untested.
void ExpectSameUser(const app::UserInfo& read, const app::UserInfo& written) {
    EXPECT_EQ(read.username, written.username);
    EXPECT_EQ(read.familyName, written.familyName);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.caloriesBalance, written.caloriesBalance);
    EXPECT_EQ(read.balance, written.balance);
    EXPECT_EQ(read.freeSpins, written.freeSpins);
    EXPECT_EQ(read.lastBet, written.lastBet);
    EXPECT_EQ(read.level, written.level);
    EXPECT_EQ(read.progress, written.progress);
    EXPECT_EQ(read.bonusGameProgress, written.bonusGameProgress);
    EXPECT_EQ(read.burnedCalories, written.burnedCalories);
    EXPECT_EQ(read.slotAvailable, written.slotAvailable);
    EXPECT_EQ(read.dailySpinAvailable, written.dailySpinAvailable);
    EXPECT_EQ(read.bonusGameAvailable, written.bonusGameAvailable);
}

TEST(SessionWire, TheClientReadsEveryFieldOfTheUserTheServerWrites) {
    auto written = SampleUser();
    auto answer = app::ReadUserInfoAnswer(server::ToJson(written));
    ASSERT_FALSE(answer.refusal);
    ASSERT_TRUE(answer.record);
    ExpectSameUser(*answer.record, written);
}

TEST(SessionWire, AServerRefusalIsARefusalToTheClientEvenWithAnEmptyError) {
    // The empty string shows that the client cannot tell a refusal by a non-empty error text
    // alone.
    for (std::string error : {"invalid_token", ""}) {
        server::Error refusal;
        refusal.error = error;
        refusal.message = "No.";
        refusal.status = 401;
        auto read = app::ReadRefusal(server::ToJson(refusal));
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->error, error);
        EXPECT_EQ(read->message, "No.");
        EXPECT_EQ(read->status, 401);
        // The same body given to the reader of successful answers must not pass for a user with
        // default values.
        EXPECT_FALSE(app::ReadUserInfoAnswer(server::ToJson(refusal)).record);
    }
}

TEST(SessionWire, TheServerReadsTheClientsPlayTokenLogin) {
    auto read = server::ReadUserToken(app::WriteUserToken({"token-7", "guest-1"}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playToken, "token-7");
    EXPECT_EQ(read->username, "guest-1");
}

TEST(SessionWire, TheClientReadsTheServersLoginAnswer) {
    server::LoginResponse written{"access", "bearer", "refresh", 3600, "play", "id-1"};
    auto answer = app::ReadLoginAnswer(server::ToJson(written));
    ASSERT_TRUE(answer.record);
    EXPECT_EQ(answer.record->access_token, "access");
    EXPECT_EQ(answer.record->expires_in, 3600);
    EXPECT_EQ(answer.record->jti, "id-1");
}

}  // namespace
