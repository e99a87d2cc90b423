// The award presentation: the daily payment's coin flight in the hub (the
// label counting down, the shown balance, one record read after the last
// coin), the counting flight, the weighted draw, the result window, the
// local reward panel's clock, and the readers of the daily answers.
#include "RewardsFixture.hpp"
#include "app/PlayerDatabase.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/UiObjects.hpp"
#include "rewards/AvailabilityReward.hpp"
#include "rewards/AwardAnimation.hpp"
#include "rewards/CoinsAwardAnimation.hpp"
#include "rewards/GetRewardTest.hpp"
#include "rewards/ResultMessageController.hpp"
#include "rewards/RewardsRecords.hpp"
#include "rewards/WeightedChanceExecutor.hpp"

namespace rewardstest {
namespace {

using engine::ui::UiRect;

// Plays the award presentation frame by frame and compares what the player would see with what the
// server was asked. In the hub tests, Pay starts a flight from a label it creates and samples
// label and score until the score equals the server's balance; labels and scores then hold each
// change in order. The panel test moves a substituted device clock by hand. The counting flight
// and the result window build a bare canvas on a loop of their own, while the draw and the answer
// readers need no scene.
class DailyPayment : public RewardsFixture {
protected:
    // Pays `amount` from a label in the hub; the labels shown and the balances seen.
    void Pay(int amount, int serverBalance, bool tapTwice = false) {
        // The hub was opened with the old balance, so the new one has to be routed before the
        // flight starts; the score ends on whatever this answer holds.
        server.Route("GET", "/api/users/info",
                     FixtureAnswer{.body = InfoJson(serverBalance, true)});
        // Drops the reads made while the hub opened, so the count taken after Pay covers this
        // payment alone.
        server.ClearRequests();
        auto& label =
            engine::ui::MakeText(UI("DailyRewards").transform(), "Label",
                                 UiRect::Centered({0, 0}, {100, 40}), std::to_string(amount));
        coins().StartAnimation(&label);
        // The second start comes while the first flight is still under way. It must change
        // nothing: a second flight would show as extra steps in labels and scores.
        if (tapTwice) {
            Step(3);
            coins().StartAnimation(&label);
        }
        std::string last;
        // The condition doubles as a sampler. It stores a text when it differs from the one
        // before, so a value that stays for many frames is kept once. For 1000 the first stored
        // label is 900, because one coin has already left by the first sample.
        ASSERT_TRUE(RunUntil([&] {
            if (label.text != last) labels.push_back(last = label.text);
            if (scores.empty() || scores.back() != Text("TopBar/Score"))
                scores.push_back(Text("TopBar/Score"));
            // The record may be read after the last coin has landed, not before; an early read
            // would move the score ahead of the coins still flying.
            if (coins().coins > 0) {
                EXPECT_TRUE(RequestsTo("GET", "/api/users/info").empty());
            }
            return Text("TopBar/Score") == std::to_string(serverBalance);
        }));
        // Extra frames give a stray second read the time to show up in the request count.
        Step(30);
    }
    static CoinsAwardAnimation& coins() {
        return *UI("CoinsAward").GetComponent<CoinsAwardAnimation>();
    }
    std::vector<std::string> labels;
    std::vector<std::string> scores;
};

TEST_F(DailyPayment, ThousandFliesTenCoinsOnceAndReadsTheRecordAfterTheLast) {
    OpenHub(1000);
    // Opened by hand so that the last check can show the payment closing it.
    UI("FortunePanel").SetActive(true);
    Pay(1000, 2000, /*tapTwice=*/true);
    EXPECT_EQ(labels, (std::vector<std::string>{"900", "800", "700", "600", "500", "400", "300",
                                                "200", "100", "0"}));
    // Each of the ten coins carries 100, so 1000 + 10 * 100 reaches 2000 by counting alone and
    // agrees with the record read afterwards.
    EXPECT_EQ(scores, (std::vector<std::string>{"1000", "1100", "1200", "1300", "1400", "1500",
                                                "1600", "1700", "1800", "1900", "2000"}));
    EXPECT_EQ(RequestsTo("GET", "/api/users/info").size(), 1u);
    EXPECT_FALSE(Visible("FortunePanel"));
}

TEST_F(DailyPayment, TwoHundredFiftyFliesTwoCoinsAndTheServerHasTheRest) {
    OpenHub(1000);
    Pay(250, 1250);
    // 250 holds two whole coins of 100, which take the score to 1200. The remaining 50 stays on
    // the label, and the step to 1250 comes from the server's record.
    EXPECT_EQ(scores, (std::vector<std::string>{"1000", "1100", "1200", "1250"}));
    EXPECT_EQ(labels.back(), "50");
    EXPECT_EQ(RequestsTo("GET", "/api/users/info").size(), 1u);
}

TEST_F(DailyPayment, ALabelThatIsNoWholeNumberLaunchesNothing) {
    OpenHub(1000);
    for (const char* text : {"12a", "", "-300"}) {
        auto& label = engine::ui::MakeText(UI("DailyRewards").transform(), "Label",
                                           UiRect::Centered({0, 0}, {100, 40}), text);
        coins().StartAnimation(&label);
        // Long enough for a wrongly launched coin to show in the count or in the score.
        Step(40);
        EXPECT_EQ(coins().coins, 0) << text;
        EXPECT_EQ(Text("TopBar/Score"), "1000") << text;
    }
    // One line for each of the three texts; the capture is not cleared between them.
    EXPECT_EQ(logs.Count("Can't pay the reward label"), 3);
}

TEST_F(DailyPayment, TheLocalPanelCountsFromTheShownPrizeOnTheDeviceClock) {
    using namespace std::chrono;
    auto shown = system_clock::from_time_t(1766570400) + milliseconds(250);  // a day at 10:00:00
    auto now = shown;
    // The hook reads now by reference, so assigning now later moves the panel's clock. The hook
    // outlives this function and must be replaced before now goes out of scope.
    Project::PlayerData::PlayerDatabase::deviceNow = [&now] { return now; };
    OpenHub(1000, false);
    Tap("DailyRewards/RewardPanelButton");
    Step(2);
    // No reward time is stored yet, and the panel takes that as a first reward.
    EXPECT_EQ(Text("RewardPanel/Box/Info"), "Your First Reward!");
    EXPECT_EQ(Text("RewardPanel/Box/RewardButton/Text"), "Open the wheel");

    // Stores the time in the form the panel parses, which stands in for a spin made at shown.
    engine::PlayerPrefs::SetString(GetRewardTest::kLastTimeRewardKey,
                                   AvailabilityReward::FormatRewardTime(shown));
    now = shown + milliseconds(750);
    Step(2);
    // 24 hours less 750 milliseconds leaves 23:59:59.25, and the fraction is dropped.
    EXPECT_EQ(Text("RewardPanel/Box/Info"), "23:59:59");
    EXPECT_EQ(Text("RewardPanel/Box/RewardButton/Text"), "OK");
    Tap("RewardPanel/Box/RewardButton");
    EXPECT_FALSE(Visible("RewardPanel"));
    // Before the day is over the button just closes the panel; the wheel must stay shut.
    EXPECT_FALSE(Visible("FortunePanel"));

    Tap("DailyRewards/RewardPanelButton");
    // Exactly 24 hours is the boundary, and it already counts as due.
    now = shown + hours(24);
    Step(2);
    EXPECT_EQ(Text("RewardPanel/Box/Info"), "You can get your reward!");
    Tap("RewardPanel/Box/RewardButton");
    EXPECT_TRUE(Visible("FortunePanel"));

    // A damaged stored time is logged; the panel keeps what it showed.
    UI("FortunePanel").SetActive(false);
    Tap("DailyRewards/RewardPanelButton");
    // The text has the right length and separators but an impossible month, day and hour, so it is
    // the values that must be refused.
    engine::PlayerPrefs::SetString(GetRewardTest::kLastTimeRewardKey, "13/45/2026 99:00:00.000");
    Step(2);
    EXPECT_TRUE(logs.Contains("Rewards Available"));
    EXPECT_EQ(Text("RewardPanel/Box/Info"), "You can get your reward!");
    // Puts the real clock back for the tests that follow and drops the reference to now.
    Project::PlayerData::PlayerDatabase::deviceNow = [] { return system_clock::now(); };
}

TEST(RewardTime, ReadsBackWhatItWrites) {
    using namespace std::chrono;
    auto time = system_clock::from_time_t(1766570400) + milliseconds(250);
    auto text = AvailabilityReward::FormatRewardTime(time);
    // Ten characters of date, a space, eight of time and four of milliseconds make 23, so the
    // fraction starts at index 19.
    EXPECT_EQ(text.size(), 23u);
    EXPECT_EQ(text.substr(19), ".250");
    EXPECT_EQ(AvailabilityReward::ParseRewardTime(text), time);
    // The last two show that the milliseconds are required and must be digits: one text has none,
    // the other ends in a letter.
    for (const char* bad : {"", "yesterday", "12/24/2026 10:00:00", "12/24/2026 10:00:00.25x"})
        EXPECT_FALSE(AvailabilityReward::ParseRewardTime(bad)) << bad;
}

// A counting flight on a bare canvas, run to its end.
struct Flight {
    int launched = 0;
    std::string label;
    // Set by the flight's end callback, so it shows that the callback ran and not merely that the
    // flight stopped.
    bool ended = false;
};

// Starts the counter at the balance before the win, for example 195000 for a win of 5000 that ends
// on 200000, and lets the flight bring it up. The results are copied out because the scene is
// local to this call.
Flight CountingFlight(int wonAmount, int resultBalance) {
    engine::testing::Loop loop;
    auto& canvas = engine::ui::MakeCanvas("Canvas");
    auto& home =
        engine::ui::MakeRect(canvas.transform(), "Home", UiRect::Centered({0, 0}, {100, 100}));
    auto& destination =
        engine::ui::MakeRect(canvas.transform(), "To", UiRect::Centered({0, 400}, {50, 50}));
    auto& counter = engine::ui::MakeText(destination, "Counter", UiRect::Fill(),
                                         std::to_string(resultBalance - wonAmount));
    auto& object = engine::GameObject::Create("Flight", &canvas.transform());
    auto& flight = object.AddComponent<Animations::AwardAnimation>();
    // The flight calls this for each coin it needs and chooses the parent itself.
    flight.coin = [](engine::Transform* parent) -> engine::GameObject& {
        return engine::ui::MakeImage(*parent, "Coin", UiRect::Centered({0, 0}, {20, 20}))
            .gameObject();
    };
    Flight result;
    flight.RunAnimation(
        true, false, &home, nullptr, &destination, &counter, [&result] { result.ended = true; },
        wonAmount, resultBalance);
    // The outcome of the wait is not checked here; a flight that never reports its end leaves
    // ended false, which the test checks.
    loop.RunUntil([&] { return !flight.Running(); }, 3000);
    result.launched = flight.CoinsLaunched();
    result.label = counter.text;
    return result;
}

TEST(CountingFlight, CoinsStandForOneThousandUpToSeventyFive) {
    struct Case {
        int won;
        int coins;
    };
    // 5000 gives five coins of 1000. 150000 would need 150, so the coin value doubles to 2000 and
    // 75 fly. 500 is less than one coin's worth and still launches one.
    for (const Case& c : {Case{5000, 5}, Case{150000, 75}, Case{500, 1}}) {
        auto flight = CountingFlight(c.won, 200000);
        EXPECT_EQ(flight.launched, c.coins) << c.won;
        EXPECT_TRUE(flight.ended) << c.won;
        // The counter must end on the exact balance even when the coins don't divide the win
        // evenly, as with 500.
        EXPECT_EQ(flight.label, "200000") << c.won;
    }
    Animations::AwardAnimation defaults;
    EXPECT_EQ(defaults.CoinValueFor(150000), 2000);
    EXPECT_EQ(defaults.CoinValueFor(5000), 1000);
}

TEST(WeightedDraw, WalksTheWeightsInOrder) {
    WeightedChanceExecutor<char> draw(1);
    draw.AddParameter({3, 'a'});
    draw.AddParameter({1, 'b'});
    EXPECT_EQ(draw.RatioSum(), 4);
    const std::pair<int, char> cases[] = {{0, 'a'}, {1, 'a'}, {2, 'a'}, {3, 'b'}};
    // Weights 3 and 1 split the range 0 to 3: the values 0, 1 and 2 fall to a, and 3 passes a's
    // weight and falls to b.
    for (auto [r, value] : cases) EXPECT_EQ(draw.ExecuteWith(r), value) << r;
    // Random draws are checked for membership and not for proportion, so the result doesn't hang
    // on chance.
    for (int i = 0; i < 50; ++i) {
        auto value = draw.Execute();
        ASSERT_TRUE(value);
        EXPECT_TRUE(*value == 'a' || *value == 'b');
    }
    engine::testing::LogCapture logs;
    draw.ClearChances();
    // With no weights left there is nothing to pick, so the draw returns empty and logs instead of
    // giving a default value.
    EXPECT_FALSE(draw.Execute());
    EXPECT_TRUE(logs.Contains("Something went wrong during gneration"));
}

TEST(ResultWindow, OneButtonCelebratesAndTwoButtonsAskYesOrNo) {
    engine::testing::Loop loop;
    auto& canvas = engine::ui::MakeCanvas("Canvas");
    auto& t = canvas.transform();
    auto& holder = engine::ui::MakeRect(t, "MessageHolder", UiRect::Fill());
    // The controller sits on the canvas, outside the holder it shows and hides.
    auto& result = canvas.gameObject().AddComponent<ResultMessageController>();
    result.MessageHolder = &holder.gameObject();
    result.MessageHeader =
        &engine::ui::MakeText(holder, "Header", UiRect::Centered({0, 300}, {300, 50}), {});
    result.MessageText =
        &engine::ui::MakeText(holder, "Text", UiRect::Centered({0, 200}, {300, 50}), {});
    result.MoneyText =
        &engine::ui::MakeText(holder, "Money", UiRect::Centered({0, 100}, {300, 50}), {});
    result.CaloriesText =
        &engine::ui::MakeText(holder, "Kcal", UiRect::Centered({0, 0}, {300, 50}), {});
    auto& one = engine::ui::MakeRect(holder, "One", UiRect::Fill());
    auto& two = engine::ui::MakeRect(holder, "Two", UiRect::Fill());
    result.oneButtonGroup = &one.gameObject();
    result.twoButtonGroup = &two.gameObject();
    result.SingleButton =
        &engine::ui::MakeButton(one, "Ok", UiRect::Centered({0, -200}, {100, 50}), "Ok");
    result.YesButton =
        &engine::ui::MakeButton(two, "Yes", UiRect::Centered({-100, -200}, {100, 50}), "Yes");
    result.NoButton =
        &engine::ui::MakeButton(two, "No", UiRect::Centered({100, -200}, {100, 50}), "No");
    auto& party = engine::ui::MakeRect(t, "Party", UiRect::Fill());
    result.CongratBackGround = {&party.gameObject()};
    engine::ui::MakeEventSystem();
    loop.Step();

    // Clicks go through the input queue, so the helper waits until it is idle and then steps once
    // more before the effects are checked.
    auto click = [&](engine::Button* button) {
        engine::SimulatedInput::Click(button->gameObject());
        loop.RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
        loop.Step();
    };
    int yes = 0, no = 0;
    // The one-button form takes no refusal callback; its single button runs the first one.
    result.ShowMessage(true, "Bingo!", "500", "120", [&] { ++yes; });
    EXPECT_TRUE(one.gameObject().activeSelf());
    EXPECT_FALSE(two.gameObject().activeSelf());
    EXPECT_TRUE(party.gameObject().activeSelf());
    EXPECT_EQ(result.MessageText->text, "Your Award:");
    EXPECT_EQ(result.MoneyText->text, "500");
    EXPECT_EQ(result.CaloriesText->text, "120");
    click(result.SingleButton);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(holder.gameObject().activeSelf());

    result.ShowMessage(
        false, "Again?", "0", "0", [&] { ++yes; }, [&] { ++no; });
    EXPECT_FALSE(one.gameObject().activeSelf());
    EXPECT_TRUE(two.gameObject().activeSelf());
    // The background left on by the first message must be switched off by the second.
    EXPECT_FALSE(party.gameObject().activeSelf());
    result.ChangeCaloriesValue("77");
    EXPECT_EQ(result.CaloriesText->text, "77");
    click(result.NoButton);
    EXPECT_EQ(no, 1);
    // Still 1 from the first message, so No ran its own callback and not the confirming one.
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(holder.gameObject().activeSelf());
}

TEST(DailyAnswers, ReadersKeepWhatTheScreenCanShow) {
    struct Case {
        const char* text;
        bool prize;
        bool refusal;
    };
    const Case cases[] = {
        {R"({"position":11,"amount":5000,"name":"x"})", true, false},
        {R"({"position":12,"amount":100})", false, false},
        {R"({"position":-1,"amount":100})", false, false},
        {R"({"position":3,"amount":-1})", false, false},
        {R"({"error":"too_soon","message":"later"})", false, true},
        {"[1,2]", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // Twelve segments allow positions 0 to 11, so 11 is a prize and 12 is not. A broken answer
        // gives neither a record nor a refusal, which lets a caller tell it from a server that
        // said no.
        auto answer = Rewards::ReadRewardItemAnswer(c.text, 12);
        EXPECT_EQ(bool(answer.record), c.prize) << c.text;
        EXPECT_EQ(bool(answer.refusal), c.refusal) << c.text;
    }
    EXPECT_EQ(Rewards::FormatTimeSpan(82800), "23:00:00");
    // From a full day on, a day count and a point go in front; 82800 seconds is 23 hours and has
    // none.
    EXPECT_EQ(Rewards::FormatTimeSpan(86400), "1.00:00:00");
    EXPECT_EQ(Rewards::FormatTimeSpan(-5), "-00:00:05");
    // White space around the number is accepted, white space inside it is not.
    EXPECT_EQ(Rewards::ReadWholeNumber(" 42\n"), 42);
    EXPECT_FALSE(Rewards::ReadWholeNumber("4 2"));
    // The days must come as a list, as LadderJson writes them; an object in that place is refused.
    EXPECT_FALSE(Rewards::ReadGradualAwardInfo(R"({"historyAwards":{}})"));
}

}  // namespace
}  // namespace rewardstest
