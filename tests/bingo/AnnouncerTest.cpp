// The cook and the balls: a number caught in his hands, a missed ball on the
// chute, the chute's limit, a won line's balls flying into the pan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace bingotest {
namespace {

using Bingo::BallController;
using Bingo::Events;
using Bingo::ManController;

// Lets a test choose each ball: Deal stops the game's own draws, Drop sends one number to the
// cook, and Miss waits until he has let it go. Pan() then shows how many steps were earned.
class Announcer : public BingoFixture {
protected:
    void Deal(int cards = 1) {
        OpenBingo();
        Play(cards);
        // Without this the number loop would keep drawing, and its balls would mix with those
        // dropped by hand.
        Bag().SetCanGetNumber(false);
    }
    // The number loop's draw, made by hand so the test picks the number.
    void Drop(int number) {
        Events::AddNumberEvent(number);
        UntilInHands();
    }
    // Drops a number no card holds and lets the cook miss it.
    void Miss(int number) {
        Drop(number);
        // A ball is fully missed once both references are empty: `NextBall`, the one waiting to be
        // crossed, and `CurrertBall`, the one on its way out of the hands.
        ASSERT_TRUE(
            RunUntil([] { return !ManController::NextBall && !ManController::CurrertBall; }, 400));
    }
    int Pan() { return Round().Pan_calories(); }
    // Numbers no card of the game holds.
    std::vector<int> Unheld() {
        // Checks the cards of the whole game, not just the player's, and returns the numbers in
        // ascending order, so front() is the smallest one free.
        std::vector<int> free;
        for (int n = 1; n <= 75; ++n) {
            bool held = false;
            for (const auto& card : Api().GameData.cards)
                for (const auto& entry : card.numbers) held = held || entry.number == n;
            if (!held) free.push_back(n);
        }
        return free;
    }
    // Taps the first cell of the card that holds the number and does nothing if there is none.
    void TapNumber(int number, int card = 0) {
        for (int row = 1; row <= 5; ++row)
            for (int column = 1; column <= 5; ++column)
                if (NumberAt(row, column, card) == number) return Tap(row, column, card);
    }
};

TEST_F(Announcer, ANumberCrossedInTimeIsCaughtForOneStepALaterOneFromTheChuteForOneStep) {
    Deal();
    int first = NumberAt(1, 1), second = NumberAt(2, 1);
    Drop(first);
    TapNumber(first);
    RunSeconds(2);
    EXPECT_EQ(Pan(), 1);
    EXPECT_FALSE(ManController::NextBall);
    // A ball caught in the hands goes to the pan without entering the chute's list.
    EXPECT_TRUE(ManController::currentBallsList.empty());

    Miss(second);
    RunSeconds(3);
    ASSERT_EQ(ManController::currentBallsList.size(), 1u);
    // The miss itself earns nothing. Crossing the number afterwards takes the ball off the chute
    // for the same single step, which makes 2 in total.
    EXPECT_EQ(Pan(), 1);
    TapNumber(second);
    RunSeconds(2);
    EXPECT_EQ(Pan(), 2);
    EXPECT_TRUE(ManController::currentBallsList.empty());
}

TEST_F(Announcer, AtThreeSecondsTheBallIsMissedEvenIfItsNumberIsCrossedInThatFrame) {
    Deal();
    int number = Unheld().front();
    Drop(number);
    const double dropped = engine::Time::GameTime();
    // Stops just short of three seconds, so the 0.2 second step below carries the wait past the
    // limit in one frame.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::GameTime() - dropped >= 2.85; }));
    ASSERT_TRUE(ManController::NextBall);
    // What a tap does to the announcer, landing in the frame the wait runs out.
    ManController::CrossOutNumber = number;
    loop->Step(0.2);
    EXPECT_TRUE(Cook().DropInNumbers.empty());
    EXPECT_EQ(ManController::CurrertBall.Get(), ManController::NextBall.Get());
    RunSeconds(1);
    EXPECT_EQ(BallController::RollingBall->Number(), number);
    EXPECT_EQ(Pan(), 0);
}

TEST_F(Announcer, AMissedBallRollsToTheEndWallAndRestsWithinTwoSeconds) {
    Deal();
    Miss(Unheld().front());
    auto* ball = BallController::RollingBall.Get();
    ASSERT_NE(ball, nullptr);
    float start = ball->transform().position().x;
    RunSeconds(2.2);
    ASSERT_EQ(ManController::currentBallsList.size(), 1u);
    EXPECT_GT(ball->transform().position().x, start + 100);
    float rested = ball->transform().position().x;
    RunSeconds(1);
    // Rest means moving less than 3 units in a further second, after rolling more than 100 to the
    // right.
    EXPECT_NEAR(ball->transform().position().x, rested, 3);
}

TEST_F(Announcer, OneNumberOnTwoCardsCrossedWhileInTheHandsAddsTwoSteps) {
    Deal(2);
    int shared = 0;
    for (const auto& a : Record(0).numbers)
        for (const auto& b : Record(1).numbers)
            if (a.number == b.number && a.number != NumberAt(3, 3, 0) &&
                a.number != NumberAt(3, 3, 1))
                shared = a.number;
    ASSERT_NE(shared, 0);
    Drop(shared);
    TapNumber(shared, 0);
    TapNumber(shared, 1);
    RunSeconds(3);
    EXPECT_EQ(Pan(), 2);
}

TEST_F(Announcer, TheFreeCentreCountsAsCaughtWithoutATap) {
    Deal();
    Drop(NumberAt(3, 3));
    // Nothing is tapped in this test, so the one step must come from the free centre alone.
    RunSeconds(2);
    EXPECT_EQ(Pan(), 1);
}

TEST_F(Announcer, AnEighthBallOnTheChutePushesTheOldestIntoThePanForNothing) {
    Deal();
    auto free = Unheld();
    for (int k = 0; k < 7; ++k) {
        Miss(free[k]);
        // Gives each ball a second to roll on before the next one follows it.
        RunSeconds(1);
    }
    RunSeconds(2);
    ASSERT_EQ(ManController::currentBallsList.size(), 7u);
    // The reference does not keep the ball alive: it is compared with the chute's list below and
    // tests false at the end, once the ball has been destroyed.
    engine::Ref<BallController> oldest = ManController::currentBallsList.front();
    Miss(free[7]);
    RunSeconds(3);
    EXPECT_EQ(ManController::currentBallsList.size(), 7u);
    EXPECT_TRUE(std::none_of(ManController::currentBallsList.begin(),
                             ManController::currentBallsList.end(),
                             [&](const auto& ref) { return ref == oldest; }));
    EXPECT_EQ(ManController::ballInPan.size(), 1u);
    EXPECT_EQ(ManController::ballInPan.front()->Number(), free[0]);
    // The oldest ball lands in the pan, but its number was not crossed, so the steps stay at 0.
    EXPECT_EQ(Pan(), 0);
    RunSeconds(3);
    EXPECT_FALSE(oldest);
}

TEST_F(Announcer, AWonLineOfFiveBallsAddsTheirNumbersOneBallEveryPointFourSeconds) {
    Deal();
    std::vector<Bingo::CardNumber*> cells;
    const int numbers[] = {3, 17, 40, 52, 70};
    for (int column = 1; column <= 5; ++column) {
        auto* cell = Card().Cell(1, column);
        // Fixed numbers replace the dealt ones, so the sums can be worked out in advance: 3, 20,
        // 60, 112 and 182.
        cell->SetNumber(numbers[column - 1]);
        cells.push_back(cell);
    }
    // An empty entry in the middle of the line must be skipped without taking up a turn: the third
    // ball still lands at 1.9 seconds.
    cells.insert(cells.begin() + 2, nullptr);
    Events::AnimateWinLine(cells, 40);
    struct Check {
        double at;
        int calories;
    };
    double elapsed = 0;
    // Half-way between the balls' landings at 1.1, 1.5, 1.9, 2.3 and 2.7 s.
    for (auto [at, calories] : {Check{0.9, 0}, Check{1.3, 3}, Check{1.7, 20}, Check{2.1, 60},
                                Check{2.5, 112}, Check{2.9, 182}, Check{4, 182}}) {
        // The times are counted from the start of the animation, so each run covers just the
        // difference from the previous check, such as 0.4 seconds from 0.9 to 1.3.
        RunSeconds(at - elapsed);
        elapsed = at;
        EXPECT_EQ(Pan(), calories) << at;
    }
}

TEST_F(Announcer, ClearingTheGameEmptiesTheChuteAndThePanAndStopsTheDrops) {
    Deal();
    auto free = Unheld();
    Miss(free[0]);
    RunSeconds(3);
    ASSERT_FALSE(ManController::currentBallsList.empty());
    Round().ClearGameDataAndEndGameGoToSelection();
    Step(2);
    EXPECT_TRUE(ManController::currentBallsList.empty());
    EXPECT_TRUE(ManController::ballInPan.empty());
    EXPECT_FALSE(BallController::RollingBall);
    // Sent directly rather than through Drop, which would wait for a ball to reach the hands;
    // after the clearing none may appear.
    Events::AddNumberEvent(free[1]);
    RunSeconds(1);
    EXPECT_FALSE(ManController::NextBall);
}

}  // namespace
}  // namespace bingotest
