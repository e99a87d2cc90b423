// The level-up watcher and the server notices of the gym: the record's level
// check, the banner's gate, the coins of a notice's level, the notice texts
// and the gym subscription frame.
#include "GymFixture.hpp"
#include "app/AppHooks.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "gym/SocketMessages.hpp"
#include "gym/SocketTesting.hpp"

namespace gymtest {
namespace {

// Opens the hub with the plainest gym, one free piece and nothing owned or in training, so that
// the tests deal with levels alone.
class LevelUp : public GymFixture {
protected:
    void SetUp() override {
        GymFixture::SetUp();
        SetCatalogue(Json::array({Piece(0, 1, 0)}));
        SetState(GymState(Json::array()));
    }
    static bool BannerShown() { return Find("MainCanvas/LevelUpObject").activeSelf(); }
    static std::string BannerLevel() { return TextAt("MainCanvas/LevelUpObject/Box/Level"); }
};

TEST_F(LevelUp, ARecordAboveTheStoredLevelShowsTheBannerAndPaysNothing) {
    // The stored level equals the record's, so opening the hub has nothing to announce.
    engine::PlayerPrefs::SetInt("UserLevel", 3);
    user.level = 3;
    OpenGym();
    EXPECT_FALSE(BannerShown());

    // While the gate is closed a higher level is held back, not lost: no banner appears and the
    // stored level stays at 3, so the difference is still there when the gate opens.
    app::AppHooks::SetCanShowLvlUpMessage(false);
    auto record = Worker().GetUserInfo();
    record.level = 4;
    Worker().SetUserInfo(record);
    Step(5);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserLevel"), 3);

    app::AppHooks::SetCanShowLvlUpMessage(true);
    Step(2);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(BannerLevel(), "4");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserLevel"), 4);
    // A level found in the record pays nothing; the coins come with a notice, as
    // ANoticesLevelIsPaid shows.
    EXPECT_EQ(Worker().GetUserInfo().balance, 1000);
}

TEST_F(LevelUp, NoStoredLevelIsNoLevelUp) {
    // With no stored level there is nothing to compare with, so a first start at level 4 is not
    // taken for a rise.
    user.level = 4;
    OpenGym();
    Step(3);
    EXPECT_FALSE(BannerShown());
}

TEST_F(LevelUp, ANoticesLevelIsPaid) {
    OpenGym();
    EXPECT_TRUE(SocketTesting::ReadLevelUpNotice("User level is 4"));
    Step(2);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(BannerLevel(), "4");
    // The starting balance of 1000 plus the 1200 coins for level 4.
    EXPECT_EQ(Worker().GetUserInfo().balance, 1000 + 1200);
}

TEST_F(LevelUp, NoticesAreReadByTheirText) {
    struct Case {
        const char* notice;
        bool levelUp;
        int level;
    };
    // A notice counts as a level-up by its opening words alone; the number after them is read
    // separately, with spaces around it skipped.
    const Case cases[] = {
        {"User level is 7", true, 7},
        {"User level is   12 ", true, 12},
        {"User level is x", true, 2},  // unread: the level stays, nothing is paid
        {"1", false, 2},
        {"Bonus game can be started", false, 2},
    };
    for (const auto& c : cases) {
        // These fields are static and outlive a row, so each row starts from level 2 with both
        // flags down.
        MessagesHolder::NewLvl = 2;
        MessagesHolder::ShowLvlMessage = false;
        MessagesHolder::PayNewLvl = false;
        EXPECT_EQ(SocketTesting::ReadLevelUpNotice(c.notice), c.levelUp) << c.notice;
        EXPECT_EQ(MessagesHolder::ShowLvlMessage, c.levelUp) << c.notice;
        EXPECT_EQ(MessagesHolder::NewLvl, c.level) << c.notice;
        // Payment needs a number that could be read. Comparing with 2 tells this only because no
        // row announces level 2 itself.
        EXPECT_EQ(MessagesHolder::PayNewLvl, c.levelUp && c.level != 2) << c.notice;
    }
    // The handler reads its fixed text while no notice can arrive.
    SocketTesting handler;
    // The flag is lowered first, so a raised one could only come from the handler.
    MessagesHolder::ShowLvlMessage = false;
    handler.LevelUpMessage(nullptr);
    EXPECT_FALSE(MessagesHolder::ShowLvlMessage);
}

TEST_F(LevelUp, TheGymSubscriptionIsBuiltAndNotSent) {
    // The player's name becomes the last part of the destination.
    auto frame = SocketTesting::GymSubscription("Ann1");
    EXPECT_EQ(frame.Command, "SUBSCRIBE");
    EXPECT_EQ(frame["id"], "sub-1");
    EXPECT_EQ(frame["destination"], "/training/Ann1");
    EXPECT_STREQ(SocketMessages::LevelUp, "User level is");
}

TEST_F(LevelUp, TheGymSubscribesWhenTheHubOpens) {
    // The capture starts before the hub opens, because the line is written during the opening. The
    // count of 1 also rules out a second subscription.
    engine::testing::LogCapture log;
    OpenGym();
    EXPECT_EQ(log.Count("Socket Gym Message subscribe"), 1);
}

}  // namespace
}  // namespace gymtest
