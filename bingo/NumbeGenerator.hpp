#pragma once
// NumbeGenerator: the number bag of a game. It holds the 75 numbers, hands
// them out at random (GetNumber) and decides when they run low and out. With
// no additional balls a game has 31 draws: the 31st leaves 44 in the bag, the
// counter reads 0, the bag closes inside that call and, 7 s of game time
// later, the try-continue offer opens unless every card has won. The last
// number closes it for good and ends the game 7 s later (GameOverEvent).
// These 7 s routines are not stopped when a game is cleared; the next game's
// start stops them (StopPendingEnd), so they never reach another game.
//
// It refills on CreateGameField while enabled. Scene data: `testNumber` (when
// not 0, every draw returns it) and the counter label.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class Text;
}

namespace Bingo {

class NumbeGenerator : public engine::Component {
public:
    static constexpr int kNumbers = 75;
    static constexpr int kKeptInBag = 44;
    static constexpr int kTryContinueBelow = 45;
    static constexpr double kDelay = 7;
    static constexpr double kCounterDelay = 2;

    std::vector<int> numbersList;
    bool canGetNumber = true;
    int testNumber = 0;
    engine::Text* numbersCounter = nullptr;

    void StartGenerationAndSetting(const std::vector<Card>& cards);
    int GetNumber();
    int NumberBallsUntilEngGame() const;
    int GetNumberBallsUntilEndGame() const { return NumberBallsUntilEngGame(); }
    void UpdateNumbersCounter();
    bool CanGetNumber() const { return canGetNumber; }
    void SetCanGetNumber(bool can) { canGetNumber = can; }
    void ForceGameOverDelay();
    void GameOver();
    void StopPendingEnd();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IE_TryContinueGame();
    engine::Routine IE_GameOverDelay();

    std::vector<engine::RoutineHandle> pending_;
};

}  // namespace Bingo
