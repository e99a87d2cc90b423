/*
 * Draws numbers without repeats from a shrinking list and, after each draw, uses the count left to
 * choose whether a delayed ending starts. CreateGameField refills the list, GetNumber takes one
 * entry out, and the handles of started endings gather in pending_ until StopPendingEnd. The
 * endings close the bag through canGetNumber, a flag that GetNumber itself does not test.
 */
#include "bingo/NumbeGenerator.hpp"

#include <algorithm>
#include <numeric>
#include <string>

#include "bingo/BingoHooks.hpp"
#include "bingo/Events.hpp"
#include "bingo/ScreenRandom.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"

namespace Bingo {

void NumbeGenerator::OnEnable() {
    Events::CreateGameField.Add(this, &NumbeGenerator::StartGenerationAndSetting);
}

void NumbeGenerator::OnDisable() {
    Events::CreateGameField.Remove(this, &NumbeGenerator::StartGenerationAndSetting);
}

// The list is filled in rising order without a shuffle, because GetNumber picks a random position.
void NumbeGenerator::StartGenerationAndSetting(const std::vector<Card>&) {
    numbersList.resize(kNumbers);
    std::iota(numbersList.begin(), numbersList.end(), 1);
}

int NumbeGenerator::GetNumber() {
    int taken = 0;
    if (!numbersList.empty()) {
        int at = ScreenRandom::Range(0, static_cast<int>(numbersList.size()));
        taken = numbersList[at];
        numbersList.erase(numbersList.begin() + at);
    }
    // The label follows two seconds later and shows the count at that time, not at the draw.
    Invoke([this] { UpdateNumbersCounter(); }, kCounterDelay, "UpdateNumbersCounter");
    BingoHooks::TryActivateNumbersLeftPanel();
    const int left = static_cast<int>(numbersList.size());
    // The empty bag is tested first because 0 would normally pass the second test too. With 5
    // additional balls the limit is 40, so the offer starts at 39 left, when the counter reads 39
    // + 5 - 44 = 0.
    if (left < 1)
        pending_.push_back(StartRoutine(IE_GameOverDelay()));
    else if (left < kTryContinueBelow - BingoHooks::AdditionalBalls())
        pending_.push_back(StartRoutine(IE_TryContinueGame()));
    // A test number replaces only the result; the drawn number has still left the list.
    return testNumber != 0 ? testNumber : taken;
}

int NumbeGenerator::NumberBallsUntilEngGame() const {
    int left = static_cast<int>(numbersList.size()) + BingoHooks::AdditionalBalls() - kKeptInBag;
    return std::max(0, left);
}

void NumbeGenerator::UpdateNumbersCounter() {
    if (numbersCounter) numbersCounter->text = std::to_string(NumberBallsUntilEngGame());
}

engine::Routine NumbeGenerator::IE_TryContinueGame() {
    engine::Log::Info("try continue game state");
    canGetNumber = false;
    co_await engine::WaitSeconds{kDelay};
    // The cards are asked after the wait, so a win during it cancels the offer.
    if (!BingoHooks::HasAllBingoCardsActivate()) BingoHooks::AddTryContinueState();
}

engine::Routine NumbeGenerator::IE_GameOverDelay() {
    canGetNumber = false;
    co_await engine::WaitSeconds{kDelay};
    Events::GameOverEvent();
    BingoHooks::GameOver();
}

void NumbeGenerator::ForceGameOverDelay() {
    pending_.push_back(StartRoutine(IE_GameOverDelay()));
}

void NumbeGenerator::StopPendingEnd() {
    for (auto& routine : pending_) routine.Stop();
    pending_.clear();
}

void NumbeGenerator::GameOver() {
    canGetNumber = false;
    Events::GameOverEvent();
    BingoHooks::GameOver();
}

}  // namespace Bingo
