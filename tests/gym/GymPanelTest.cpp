// The gym panel of the main screen against a fixture server: how the
// equipment buttons look, which box a tap opens, buying, and what the
// hub's go-to-gym button does.
#include "GymFixture.hpp"
#include "gym/FatContoller.hpp"

namespace gymtest {
namespace {

// Tests of the panel with a level 2 player. Each sets its routes, opens the hub, goes to the gym
// and then taps, because the buttons belong to the gym view.
class GymPanel : public GymFixture {
protected:
    // Levels 1, 2 and 5; the player (level 2) owns entry 0.
    void OpenThree() {
        SetCatalogue(Json::array({Piece(0, 1, 0), Piece(1, 2, 300), Piece(2, 5, 900)}));
        SetState(GymState(Json::array({Piece(0, 1, 0)})));
        OpenGym();
        GoToGym();
    }
};

TEST_F(GymPanel, TheHubShowsTheCharacterAtTheSizeOfTheCalories) {
    // The calories are set before the hub opens, since the character takes its size from the
    // record: 1250 / 100 gives step 12.
    user.caloriesBalance = 1250;
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    SetState(GymState(Json::array()));
    OpenGym();
    auto* character = engine::GameObject::Find("MainCanvas/Games/CharacterSlot/Character");
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->activeInHierarchy());
    EXPECT_EQ(FatContoller::Fat, 12);
}

TEST_F(GymPanel, ButtonsShowOwnedFreeAndLockedEntries) {
    OpenThree();
    // The material tells whether a piece is owned: none for an owned one, DisableMaterial for the
    // others. The lock depends on the level alone, so entry 1, at the player's own level 2, is
    // greyed without a lock.
    EXPECT_EQ(GymButton(0).material(), nullptr);
    EXPECT_FALSE(LockShown(0));
    EXPECT_EQ(GymButton(1).material(), Controller().DisableMaterial);
    EXPECT_FALSE(LockShown(1));
    EXPECT_EQ(GymButton(2).material(), Controller().DisableMaterial);
    EXPECT_TRUE(LockShown(2));
    // The go-to-gym button refreshed the looks and opened no box.
    EXPECT_FALSE(BoxOpen());
    // With nothing in training the idle gym object is the one shown.
    EXPECT_EQ(ShownGym(), "Idle");
}

TEST_F(GymPanel, ALockedEntryShowsItsLevelAndNothingToPress) {
    OpenThree();
    Tap(2);
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(BoxText("LvlAvailabledLabel"), "Available at level 5");
    EXPECT_TRUE(Shown("LvlAvailabledLabel"));
    for (const char* button :
         {"BuyButton", "TrainButton", "UpdateButton", "FinishButton", "FinishOnUpdateButton"})
        EXPECT_FALSE(Shown(button)) << button;
    EXPECT_FALSE(Shown("TickTuckFirstPart"));
    EXPECT_FALSE(Shown("TickTuckSecondPart"));
    // The tapped button takes the active look even though its entry is locked.
    EXPECT_EQ(GymButton(2).material(), Controller().ActiveMaterial);
}

TEST_F(GymPanel, EachTapOpensTheBoxItsEntryCallsFor) {
    // A null `time` marks the row whose label follows the running training instead of a fixed
    // text.
    struct Case {
        const char* what;
        int tapped;
        Json owned;
        Json training;
        const char* button;
        bool usable;
        const char* time;
    };
    // Piece 1 takes 120000 ms, which reads as 02:00. Tapping the piece in training offers the
    // update, while tapping another owned piece during that training still shows the train button,
    // but one that cannot be pressed.
    const Case cases[] = {
        {"buy", 1, Json::array({Piece(0, 1, 0)}), nullptr, "BuyButton", true, "02:00"},
        {"train", 1, Json::array({Piece(0, 1, 0), Piece(1, 2, 300, 120'000)}), nullptr,
         "TrainButton", true, "02:00"},
        {"update", 0, Json::array({Piece(0, 1, 0), Piece(1, 2, 300, 120'000)}), Piece(0, 1, 0),
         "UpdateButton", true, nullptr},
        {"another trains", 1, Json::array({Piece(0, 1, 0), Piece(1, 2, 300, 120'000)}),
         Piece(0, 1, 0), "TrainButton", false, "02:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCatalogue(Json::array({Piece(0, 1, 0), Piece(1, 2, 300, 120'000)}));
        SetState(GymState(c.owned, c.training));
        // 14500 ms of the 60000 ms training are gone, so at most 45500 ms are left, which the
        // check against 46000 below relies on.
        SetElapsed(14'500);
        OpenGym();
        // The running training reaches the panel some frames after the state, and a tap before
        // that would open the box without it.
        if (!c.training.is_null()) {
            ASSERT_TRUE(RunUntil([] { return TimerPanelShown(); }));
        }
        GoToGym();
        Tap(c.tapped);
        ASSERT_TRUE(BoxOpen());
        EXPECT_TRUE(Shown(c.button));
        EXPECT_EQ(Usable(c.button), c.usable);
        EXPECT_EQ(BoxText("NameLabel"), "Piece " + std::to_string(c.tapped));
        EXPECT_EQ(BoxText("BurnCaloriesLabel"), "250 kcal");
        // The update box counts with the running training; the others show the full time.
        EXPECT_EQ(BoxText("TimeLabel"), c.time ? c.time : GymApi::FormatTime(GymApi::Timer()));
        if (!c.time) {
            EXPECT_LT(GymApi::Timer(), 46'000);
        }
        EXPECT_FALSE(Shown("FinishButton"));
        EXPECT_FALSE(Shown("FinishOnUpdateButton"));
        // Each row opens the whole app, so the loop and the scene registrations are replaced
        // before the next one.
        Fresh();
    }
}

TEST_F(GymPanel, BuyingTakesThePriceOnceTheServerSold) {
    server.Route("POST", "/api/training/equipment/buy", Answer{.body = Piece(1, 2, 300).dump()});
    OpenThree();
    // The counter is read before the purchase, so that exactly one change of the record can be
    // checked afterwards.
    int counter = Worker().UserInfoStatus;
    Tap(1);
    Press("BuyButton");
    ASSERT_TRUE(WaitSent("POST", "/api/training/equipment/buy"));
    // The request going out is not enough: the price is taken when the answer arrives, and 1000 -
    // 300 leaves 700.
    ASSERT_TRUE(RunUntil([] { return Worker().GetUserInfo().balance == 700; }));
    EXPECT_EQ(Worker().UserInfoStatus, counter + 1);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(GymButton(1).material(), nullptr);
    // The last recorded request is taken for the purchase, so this holds only while nothing else
    // is sent after it. The piece is named by its name, not by its title or position.
    auto body = Json::parse(server.Requests().back().body);
    EXPECT_EQ(body, Json({{"equipment", "piece1"}}));
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "application/json");
}

TEST_F(GymPanel, ARefusedBuyShowsTheServersTextAndTakesNothing) {
    // The popup has to show the message field of this answer, not the error code.
    server.Route("POST", "/api/training/equipment/buy",
                 Answer{.status = 409,
                        .body = R"({"error":"gym_refused","message":"Not enough money",)"
                                R"("status":409})"});
    OpenThree();
    Tap(1);
    Press("BuyButton");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(PopupText(), "Not enough money");
    // Neither the balance nor the look of the button may change before a sale is confirmed.
    EXPECT_EQ(Worker().GetUserInfo().balance, 1000);
    EXPECT_EQ(GymButton(1).material(), Controller().DisableMaterial);
}

TEST_F(GymPanel, TapsBeforeTheCatalogueOpenNothingAndBeforeTheStateShowNotAvailable) {
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    // The state never arrives in this test, and the catalogue comes two seconds late, which leaves
    // time for a tap before either is known.
    server.Route("GET", "/api/training/user/equipments", Answer{.neverAnswer = true});
    server.Route("GET", "/api/training/equipments",
                 Answer{.body = Json{{"equipments", Json::array({Piece(0, 1, 0)})}}.dump(),
                        .delaySeconds = 2});
    OpenGym(/*waitForState=*/false);
    GoToGym();
    // Makes sure the first tap really happens before the catalogue is there.
    ASSERT_FALSE(Api().AllEquipmets);
    Tap(0);
    EXPECT_FALSE(BoxOpen());
    ASSERT_TRUE(RunUntil([] { return Api().AllEquipmets.has_value(); }));
    Tap(0);
    ASSERT_TRUE(BoxOpen());
    // Level 1 is within the player's level 2, yet the box shows the level text, because without
    // the state it is unknown what the player owns.
    EXPECT_EQ(BoxText("LvlAvailabledLabel"), "Available at level 1");
    // A button with no entry behind it opens no box.
    Api().gymMessages->CloseMessage();
    // The catalogue has one entry, so button 3 stands for none. The box was closed just before, so
    // an open one could only come from this tap.
    Tap(3);
    EXPECT_FALSE(BoxOpen());
}

TEST_F(GymPanel, BadCataloguesAndStatesAreLoggedAndChargeNothing) {
    struct Case {
        const char* what;
        std::string catalogue;
        std::string state;
        const char* logged;
    };
    // The rows break one thing each time: the list is missing, an entry has a wrong type, or the
    // catalogue is good and the state has a wrong type. The logged text tells which reader
    // refused.
    const Case cases[] = {
        {"no list", R"({"items":[]})", GymState(Json::array()).dump(),
         "No equipment in the catalogue"},
        {"wrong types", R"({"equipments":[{"name":5}]})", "{}", "Can't parse equipments"},
        {"state of wrong types", Json{{"equipments", Json::array({Piece(0, 1, 0)})}}.dump(),
         R"({"training":"yes"})", "Can't parse user equipments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::LogCapture log;
        server.Route("GET", "/api/training/equipments", Answer{.body = c.catalogue});
        SetState(Json::parse(c.state));
        // The app is opened by hand, because OpenGym waits for a parsed state and the last row
        // never supplies one.
        StartApp(server.BaseUrl());
        RegisterGymScenes();
        OpenMainScreen(user);
        Step(30);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        GoToGym();
        Tap(0);
        // The server keeps its requests across rows, so this also covers the rows before.
        EXPECT_EQ(Sent("POST", "/api/training/equipment/buy"), 0u);
        EXPECT_EQ(Worker().GetUserInfo().balance, 1000);
        Fresh();
    }
}

TEST_F(GymPanel, TheCatalogueIsSortedByLevelAndMayOutnumberTheButtons) {
    Json entries = Json::array();
    // The entries go in from piece7 down to piece0 with levels i / 2 + 1, so neighbours share a
    // level: 7 and 6 have level 4, 1 and 0 have level 1. Sorting by level while keeping equal ones
    // in order gives 1, 0, 3, 2, 5, 4, 7, 6.
    for (int i = 7; i >= 0; --i) entries.push_back(Piece(i, i / 2 + 1));
    SetCatalogue(entries);
    SetState(GymState(Json::array()));
    OpenGym();
    const auto& sorted = Api().AllEquipmets->equipments;
    ASSERT_EQ(sorted.size(), 8u);
    // Equal levels keep the server's order.
    EXPECT_EQ(sorted[0].name, "piece1");
    EXPECT_EQ(sorted[1].name, "piece0");
    EXPECT_EQ(sorted[7].name, "piece6");
    GoToGym();
    // Buttons follow the sorted list and not the server's order, so button 5 opens piece4.
    Tap(5);
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(BoxText("NameLabel"), sorted[5].title);
}

TEST_F(GymPanel, AGymStateWithStatus503IsStillTheState) {
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    Json state = GymState(Json::array({Piece(0, 1, 0)}));
    // The status sits in the body beside a complete state. The pieces in it have to be read all
    // the same, without a popup.
    state["status"] = 503;
    state["error"] = "maintenance";
    SetState(state);
    OpenGym();
    EXPECT_TRUE(Api().CheckBuyed(0));
    EXPECT_FALSE(PopupOpen());
}

TEST_F(GymPanel, AnotherRefusalOfTheStateShowsItsTextThenTheRetry) {
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    // Here the body has a status and a message but no state, so it is taken as a refusal.
    server.Route("GET", "/api/training/user/equipments",
                 Answer{.body = R"({"error":"x","message":"Gym closed","status":500})"});
    OpenGym(/*waitForState=*/false);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(PopupText(), "Gym closed");
    // Closing the first popup makes room for the second, which offers the retry. Only the state
    // request waits to be repeated.
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(Window().CurrentExceptionType,
              app::ExceptionsSystem::ExceptionType::No_Server_Connection);
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetUserEquipments"});
}

TEST_F(GymPanel, TheMeterShowsTheRoomLeftWhenTheRecordChanges) {
    SetCatalogue(Json::array({Piece(0, 1, 0)}));
    SetState(GymState(Json::array()));
    OpenGym();
    GoToGym();
    auto& meter = *Find(std::string(kView) + "KcalMeter").GetComponent<engine::Slider>();
    EXPECT_EQ(meter.maxValue, 2000);
    // The meter shows what is left of 2000: with 500 calories that is 1500. It may take a while to
    // get there, so the test waits for the value.
    ASSERT_TRUE(RunUntil([&] { return meter.value() == 1500; }, 90));
    // Editing the record alone does not move the meter, even after 2.5 seconds; raising
    // UserInfoStatus is what announces the change.
    Worker().EditUserInfo().caloriesBalance = 800;
    loop->RunFor(2.5);
    EXPECT_EQ(meter.value(), 1500);
    ++Worker().UserInfoStatus;
    // After the counter has moved, 1.1 seconds are enough for the meter to reach 2000 - 800 =
    // 1200.
    loop->RunFor(1.1);
    EXPECT_EQ(meter.value(), 1200);
}

}  // namespace
}  // namespace gymtest
