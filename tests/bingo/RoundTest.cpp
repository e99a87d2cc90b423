// The round: the number bag, the number loop's timing, the price buttons,
// calories, the closing countdown, the pause rule, the back button and
// clearing, as the player meets them on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "app/AppHooks.hpp"
#include "bingo/NumbersView.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"

namespace bingotest {
namespace {

using Bingo::BingoHooks;
using Bingo::Controller;
using Bingo::Events;

// Tests drive a round through the real screen and watch it by two recorders: Open diverts the
// result window into a list, and DrawTimes notes when numbers fall. Both lists are members,
// because the handlers that fill them capture the fixture and can run after the function that
// installed them has returned.
class BingoRound : public BingoFixture {
protected:
    // Holds one request to show the result window. The yes callback is kept without being run, and
    // the second callback is dropped.
    struct Result {
        bool oneButton;
        std::string header;
        int money, calories;
        std::function<void()> yes;
    };
    // The hook is replaced once the screen is open, so a finished round adds an entry to the
    // results and no window appears. Tests that need the real window use the base fixture's
    // OpenBingo instead.
    void Open(int balance = 1000) {
        OpenBingo(balance);
        BingoHooks::ShowResult = [this](bool type, const std::string& header, int money,
                                        int calories, std::function<void()> yes,
                                        std::function<void()>) {
            results.push_back({type, header, money, calories, std::move(yes)});
        };
    }
    // Records the game time of every number drawn from now on.
    std::vector<double>& DrawTimes() {
        // The caller gets a reference to the member, so its list grows while the game runs. A
        // second call would add a second handler and record each draw twice.
        Events::AddNumberEvent.Add([this](int) { drawTimes.push_back(engine::Time::GameTime()); });
        return drawTimes;
    }
    std::vector<double> drawTimes;
    std::vector<Result> results;
    // The level-up gate's settings (a member: the screen closes after the test body).
    std::vector<bool> gate;
};

// The limit is checked from both sides: the bag is still open after draw 30 and closed as soon as
// draw 31 returns, with no frame run in between. The offer is a separate, later step on a timer.
TEST_F(BingoRound, TheBagClosesInsideThe31stDrawAndOffersToContinueSevenSecondsLater) {
    Open();
    int offers = 0;
    BingoHooks::AddTryContinueState = [&] { ++offers; };
    // The bag alone, outside a game: no card has won.
    BingoHooks::HasAllBingoCardsActivate = [] { return false; };
    auto& bag = Bag();
    bag.StartGenerationAndSetting({});
    for (int draw = 1; draw <= 30; ++draw) {
        bag.GetNumber();
        ASSERT_TRUE(bag.CanGetNumber()) << draw;
    }
    bag.GetNumber();
    EXPECT_FALSE(bag.CanGetNumber());
    EXPECT_EQ(bag.NumberBallsUntilEngGame(), 0);
    RunSeconds(2.1);
    // Of 75 numbers 31 are drawn, which leaves 44. The time passed so far does not refill or empty
    // the list.
    EXPECT_EQ(bag.numbersList.size(), 44u);
    // Clearing the game leaves the bag's 7 s routine running.
    Round().ClearGameDataAndEndGameGoToSelection();
    // With the 2.1 s before, this makes 7.1 s since the closing draw, just past the 7 s wait.
    RunSeconds(5);
    EXPECT_EQ(offers, 1);
    // Making the offer does not reopen the bag; the hook here only counts.
    EXPECT_FALSE(bag.CanGetNumber());
}

// The extra balls shift the limit from 31 to 36 draws, so after 35 the bag is open with one ball
// left, and the next draw closes it.
TEST_F(BingoRound, FiveAdditionalBallsMoveTheOfferToThe36thDraw) {
    Open();
    BingoHooks::AdditionalBalls = [] { return 5; };
    auto& bag = Bag();
    bag.StartGenerationAndSetting({});
    for (int draw = 1; draw <= 35; ++draw) bag.GetNumber();
    EXPECT_TRUE(bag.CanGetNumber());
    EXPECT_EQ(bag.NumberBallsUntilEngGame(), 1);
    bag.GetNumber();
    EXPECT_FALSE(bag.CanGetNumber());
}

TEST_F(BingoRound, TheLastNumberEndsTheGameSevenSecondsLater) {
    Open();
    int overs = 0;
    Events::GameOverEvent.Add([&] { ++overs; });
    auto& bag = Bag();
    bag.StartGenerationAndSetting({});
    std::vector<int> drawn;
    // GetNumber goes on handing out numbers after the bag has closed at draw 31. The closed state
    // is a flag for the number loop to ask about, not a stop inside the draw itself.
    for (int draw = 0; draw < 75; ++draw) drawn.push_back(bag.GetNumber());
    std::sort(drawn.begin(), drawn.end());
    // After sorting, position n - 1 must hold n, which proves that the 75 draws gave the numbers 1
    // to 75 once each, without a repeat or a gap.
    for (int n = 1; n <= 75; ++n) ASSERT_EQ(drawn[n - 1], n);
    // The two runs straddle the 7 s delay: nothing at 6.9 s, one game over at 7.1 s.
    RunSeconds(6.9);
    EXPECT_EQ(overs, 0);
    RunSeconds(0.2);
    EXPECT_EQ(overs, 1);
}

// The expected draws lie 2, 7 and 12 seconds after the cards are dealt. The 12.5 s run therefore
// holds three of them and ends well before a fourth at 17 s.
TEST_F(BingoRound, NumbersFallTwoSecondsAfterTheCardsThenEveryFiveAndNoneAfterAForcedFinish) {
    Open();
    auto& times = DrawTimes();
    double dealt = -1;
    Events::CreateGameField.Add(
        [&](const std::vector<Bingo::Card>&) { dealt = engine::Time::GameTime(); });
    Play(2);
    RunSeconds(12.5);
    // This must stop the test on a wrong count, because the lines below index three entries.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0] - dealt, 2, 0.05);
    EXPECT_NEAR(times[1] - times[0], 5, 0.05);
    EXPECT_NEAR(times[2] - times[1], 5, 0.05);

    Api().ForceFinishGame();
    // Eleven seconds would hold two more draws at the five-second pace, so an unchanged count
    // means the loop has ended and was not just between two draws.
    RunSeconds(11);
    EXPECT_EQ(times.size(), 3u);
    EXPECT_FALSE(Api().WaitingNumbers.IsRunning());
}

// Draws fall due about 2, 7, 12 and 17 seconds after dealing. The open offer covers the first two,
// the closed bag the third, and only the fourth gives a number. One entry at the end also shows
// that skipped draws are not made up for later.
TEST_F(BingoRound, AnOpenOfferOrAClosedBagDrawsNothingButTheLoopGoesOn) {
    Open();
    auto& times = DrawTimes();
    bool offerOpen = true;
    BingoHooks::TryContinueHasActive = [&] { return offerOpen; };
    Play();
    RunSeconds(8);
    EXPECT_TRUE(times.empty());
    offerOpen = false;
    // No frame runs between lifting the offer and closing the bag, so the loop never finds both
    // open in between.
    Bag().SetCanGetNumber(false);
    RunSeconds(5);
    EXPECT_TRUE(times.empty());
    Bag().SetCanGetNumber(true);
    RunSeconds(5);
    EXPECT_EQ(times.size(), 1u);
}

// The wait is measured in frames, not seconds. The first frame with a delay line in the log is
// noted, and the cards must come out in the very next one.
TEST_F(BingoRound, CardsComeOutInTheFrameTheStartDelayEnds) {
    Open();
    engine::testing::LogCapture log;
    std::vector<int64_t> delays;
    int64_t dealt = -1;
    Events::CreateGameField.Add(
        [&](const std::vector<Bingo::Card>&) { dealt = engine::Time::FrameCount(); });
    Click(UI("Selection/Play"));
    ASSERT_TRUE(RunUntil([&] {
        // The condition is polled repeatedly, and comparing the log count with the entries noted
        // so far adds at most one frame number per poll. The check on dealt comes after it, so a
        // line logged in the dealing frame is still noted.
        if (log.Count("IE_StartDelay") > static_cast<int>(delays.size()))
            delays.push_back(engine::Time::FrameCount());
        return dealt >= 0;
    }));
    ASSERT_FALSE(delays.empty());
    EXPECT_EQ(dealt, delays.front() + 1);
}

// The missing camera holds the deal back without cancelling it: when the camera returns, the cards
// appear with no second click on Play.
TEST_F(BingoRound, WithoutAMainCameraTheCardsWaitAndSayWhy) {
    Open();
    engine::testing::LogCapture log;
    auto& camera = Find("MainCamera");
    camera.SetActive(false);
    Click(UI("Selection/Play"));
    RunSeconds(1);
    EXPECT_TRUE(Cards().empty());
    // At least ten lines within a second show that the search for a camera is repeated while the
    // deal waits.
    EXPECT_GE(log.Count("No main Camera"), 10);
    camera.SetActive(true);
    ASSERT_TRUE(RunUntil([] { return !Cards().empty(); }, 10));
}

// A chosen count of 0 still deals one card. The second start asks for three and must change
// nothing until the game is cleared.
TEST_F(BingoRound, OneCardWhenNoneIsChosenAndASecondStartBeforeClearingDoesNothing) {
    Open();
    Controller::NumberCount = 0;
    Api().StartGame();
    ASSERT_TRUE(RunUntil([] { return !Cards().empty(); }));
    EXPECT_EQ(Cards().size(), 1u);
    auto first = Api().GameData.cards.front().numbers.front().number;
    Api().StartGame(3);
    RunSeconds(2);
    EXPECT_EQ(Cards().size(), 1u);
    // The number of cards alone would miss a fresh deal of one card, so a number on the card is
    // compared too.
    EXPECT_EQ(Api().GameData.cards.front().numbers.front().number, first);
}

// The large balance keeps the price away from its upper limit for the whole hold. The gaps between
// changes start at 0.2 s and shrink by 5 ms to 0.05 s; 31 such gaps add up to about 3.9 s, so the
// 4.5 s of holding (900 frames of 5 ms) reach the shortest one.
TEST_F(BingoRound, APricePressActsAtOnceThenRepeatsFasterWhileHeld) {
    Open(100000);
    std::vector<double> changes;
    auto& up = UI("Selection/PriceUp");
    engine::SimulatedInput::Press(up);
    int last = Controller::TicketPrice();
    for (int frame = 0; frame < 900; ++frame) {
        loop->Step(0.005);
        if (Controller::TicketPrice() != last) {
            // Changes are timed on the real clock, whereas the draw tests read game time.
            changes.push_back(engine::Time::FrameRealTime());
            last = Controller::TicketPrice();
        }
    }
    engine::SimulatedInput::Release(up);
    Step(2);
    ASSERT_GT(changes.size(), 25u);
    EXPECT_EQ(TextOf("Selection/Price"), std::to_string(Controller::TicketPrice()));
    // The tolerance of 0.011 s is about two of the 5 ms frames, since a change can only be seen at
    // a frame's end.
    EXPECT_NEAR(changes[1] - changes[0], 0.2, 0.011);
    EXPECT_NEAR(changes[2] - changes[1], 0.195, 0.011);
    EXPECT_NEAR(changes.back() - changes[changes.size() - 2], 0.05, 0.011);
    int held = Controller::TicketPrice();
    RunSeconds(1);
    EXPECT_EQ(Controller::TicketPrice(), held);
}

// With a balance of 25 the price can be 10 or 20: the next step up, 30, is more than the player
// has. A refused press leaves the price as it was and opens a message.
TEST_F(BingoRound, ThePriceStaysBetweenTenAndTheBalanceAndSetsTheCalorieStep) {
    Open(25);
    // The button is held for just two frames, so a press counts once and does not start repeating.
    auto press = [&](const char* button) {
        engine::SimulatedInput::Press(UI(std::string("Selection/") + button));
        Step(2);
        engine::SimulatedInput::Release(UI(std::string("Selection/") + button));
        Step(2);
    };
    press("PriceDown");
    EXPECT_EQ(Controller::TicketPrice(), 10);
    EXPECT_EQ(PopupText(), "Minimum Value is 10");
    // Closing the message first makes sure that the next text read comes from a later press.
    Window().CloseMessageWindow();
    press("PriceUp");
    EXPECT_EQ(Controller::TicketPrice(), 20);
    EXPECT_EQ(TextOf("Selection/Step"), "x2");
    press("PriceUp");
    EXPECT_EQ(Controller::TicketPrice(), 20);
    EXPECT_EQ(PopupText(), "Not enough money");
    Window().CloseMessageWindow();
    press("PriceDown");
    EXPECT_EQ(Controller::TicketPrice(), 10);

    struct Step {
        int price, step;
    };
    // The calorie step is a tenth of the price in whole numbers, so 15 gives 1, not 1.5. The price
    // of 100 is above the balance of 25: that limit belongs to the buttons, and setting the price
    // directly passes it by.
    for (auto [price, step] : {Step{10, 1}, Step{20, 2}, Step{100, 10}, Step{15, 1}}) {
        Controller::SetTicketPrice(price);
        EXPECT_EQ(Controller::CaloriesCoef, step) << price;
        EXPECT_EQ(TextOf("Selection/Step"), "x" + std::to_string(step));
    }
}

TEST_F(BingoRound, OpeningAllowsTheLevelUpMessageAGameShutsItAndTheLabelsRead1000) {
    // The hook must be in place before the screen opens, because the opening itself makes the
    // first call.
    app::AppHooks::SetCanShowLvlUpMessage = [this](bool allowed) { gate.push_back(allowed); };
    Open();
    EXPECT_EQ(gate, std::vector<bool>{true});
    EXPECT_EQ(TextOf("Balance"), "1000");
    EXPECT_EQ(TextOf("Calories"), "1000");
    Play();
    EXPECT_EQ(gate.back(), false);
    app::AppHooks::AddLevelUpMoney(600);
    // The label goes from 1000 to 600, so the amount passed in replaces the balance shown and is
    // not added to it.
    EXPECT_EQ(TextOf("Balance"), "600");
    engine::SceneManager::UnloadSceneAsync("Bingo");
    // The scene unloads asynchronously; two frames let it close and open the gate again.
    Step(2);
    EXPECT_EQ(gate.back(), true);
}

TEST_F(BingoRound, EveryButtonOfTheScreenClicksWithTheButtonSoundHiddenOnesToo) {
    Open();
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    for (const char* path :
         {"QuitMessage/Box/Restart", "Selection/Tickets/Ticket3", "Selection/PriceUp"}) {
        audio.Clear();
        // The click handler is invoked directly, without a pointer, so the quit dialog's button
        // can be clicked while the dialog is hidden. The recording is cleared before each button,
        // which makes the expected count one per click.
        UI(path).GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, "btnPress"), 1) << path;
    }
}

// With a session of 12, three numbers leave 9 on the label. The twelfth sets GameOver and swaps
// that label for the countdown, and the result comes only when the countdown has run out.
TEST_F(BingoRound, ASessionOfTwelveNumbersShowsBallsLeftThenCountsDownToLevelComplete) {
    Open();
    app::AppHooks::SetCanShowLvlUpMessage = [this](bool allowed) { gate.push_back(allowed); };
    Play();
    // A closed bag keeps the loop from drawing, so only the numbers raised by hand count towards
    // the twelve.
    Bag().SetCanGetNumber(false);
    Api().NumbersCount = 12;
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    for (int n = 1; n <= 3; ++n) Events::AddNumberEvent(n);
    RunSeconds(1.1);
    EXPECT_TRUE(UI("BallsLeft").activeSelf());
    EXPECT_EQ(TextOf("BallsLeft/Count"), "9");
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, "BingoTime"), 1);
    for (int n = 4; n <= 12; ++n) Events::AddNumberEvent(n);
    RunSeconds(2.1);
    EXPECT_FALSE(UI("BallsLeft").activeSelf());
    EXPECT_TRUE(UI("TimeLeft").activeSelf());
    EXPECT_TRUE(Controller::GameOver);
    RunSeconds(3);
    // This is 5.1 s after the twelfth number. The result is still absent here and present after a
    // further 7.1 s.
    EXPECT_EQ(TextOf("TimeLeft/Seconds"), "6");
    ASSERT_TRUE(results.empty());
    RunSeconds(7.1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].header, "Level Complete");
    EXPECT_TRUE(results[0].oneButton);
    EXPECT_EQ(gate.back(), true);
}

// The limit includes its own value: 600 seconds end the game and 599 do not. The second log line
// reads 0:10:00, not 0:19:59, so each pause is measured alone and earlier ones are not added.
TEST_F(BingoRound, APauseOfTenMinutesEndsTheGameNineFiftyNineDoesNot) {
    Open();
    Play();
    engine::testing::LogCapture log;
    auto pause = [&](double seconds) {
        Round().OnApplicationPause(true);
        // The clock jumps without a frame being run, so no game time is played during the pause
        // and only its length can end the game.
        loop->Clock().Advance(seconds);
        Round().OnApplicationPause(false);
        Step();
    };
    pause(599);
    EXPECT_TRUE(log.Contains("User Paused Game"));
    EXPECT_TRUE(log.Contains("User Continue Game. Time Left: 0:09:59"));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Controller::GameOver);
    pause(600);
    EXPECT_TRUE(log.Contains("User Continue Game. Time Left: 0:10:00"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].header, "Game Was End");
    EXPECT_TRUE(Controller::GameOver);
    // A server end while the game is over is ignored.
    Events::GameOverEvent();
    EXPECT_EQ(results.size(), 1u);
}

// Calories and money are made non-zero first, otherwise the zeros checked after Restart would
// prove nothing. Back has two meanings here: it opens the dialog during a game and leaves the
// screen from the selection.
TEST_F(BingoRound, BackDuringAGameOffersTheQuitDialogAndRestartReturnsToTheSelection) {
    Open();
    Play();
    Events::AddNumberEvent(NumberAt(1, 1));
    Tap(1, 1);
    // The pan is read three seconds after the tap, to give what the tap started time to finish.
    RunSeconds(3);
    EXPECT_GT(Round().Pan_calories(), 0);
    Controller::WinMoney = 50;
    Click(UI("BackButton"));
    EXPECT_TRUE(UI("QuitMessage").activeSelf());
    Click(UI("QuitMessage/Box/Restart"));
    Step(2);
    EXPECT_FALSE(UI("QuitMessage").activeSelf());
    EXPECT_TRUE(UI("Selection").activeSelf());
    EXPECT_TRUE(Cards().empty());
    EXPECT_EQ(TextOf("PanCalories"), "0");
    EXPECT_EQ(Controller::WinMoney, 0);
    EXPECT_FALSE(Bingo::BingoApi::Clicked);
    EXPECT_TRUE(Round().ExistNumbersList.empty());
    // Back now leaves the screen.
    Click(UI("BackButton"));
    EXPECT_TRUE(RunUntil([] { return SceneOpen(app::kMainScreen); }));
}

TEST_F(BingoRound, ASplashInTheColumnColourShowsOverThePanForFiveSeconds) {
    Open();
    Controller::AddCaloriesWithSplash(12, 70);
    // The calories count at once, before a frame has run; only the splash needs frames to show.
    EXPECT_EQ(Round().Pan_calories(), 12);
    Step(2);
    auto* splash = engine::GameObject::Find(std::string(kCanvas) + "Pan/Splash");
    ASSERT_NE(splash, nullptr);
    auto* drop = splash->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(drop->color, Bingo::NumbersView::GetColorByNumber(70));
    RunSeconds(5.1);
    // The splash is removed from the scene, not merely hidden, so the lookup finds nothing.
    EXPECT_EQ(engine::GameObject::Find(std::string(kCanvas) + "Pan/Splash"), nullptr);
}

}  // namespace
}  // namespace bingotest

namespace bingotest {
namespace {

// Uses the base fixture unchanged, so ShowResult is not diverted and the real window opens.
class ResultWindow : public BingoFixture {};

TEST_F(ResultWindow, AServerEndShowsGameWasEndAndOkReturnsToTheSelection) {
    OpenBingo();
    if (!engine::GameObject::Find(std::string(kCanvas) + "ResultWindow"))
        GTEST_SKIP() << "built without the award presentation";
    Play();
    Events::AddNumberEvent(NumberAt(1, 1));
    Tap(1, 1);
    RunSeconds(3);
    Round().OnApplicationPause(true);
    // Ten minutes of pause are enough to end the game, which gives the header checked below.
    loop->Clock().Advance(600);
    Round().OnApplicationPause(false);
    Step(2);
    EXPECT_TRUE(UI("ResultWindow").activeSelf());
    EXPECT_EQ(TextOf("ResultWindow/Box/Header"), "Game Was End");
    // One number was called and tapped, and it is worth one calorie here.
    EXPECT_EQ(TextOf("ResultWindow/Box/Calories"), "1");
    EXPECT_TRUE(UI("ResultWindow/Box/OneButton").activeSelf());
    Click(UI("ResultWindow/Box/OneButton/Ok"));
    EXPECT_FALSE(UI("ResultWindow").activeSelf());
    EXPECT_TRUE(UI("Selection").activeSelf());
    EXPECT_EQ(TextOf("PanCalories"), "0");
    // The hidden window's own label is reset as well, so the next result does not open with the
    // old figure.
    EXPECT_EQ(TextOf("ResultWindow/Box/Calories"), "0");
}

}  // namespace
}  // namespace bingotest
