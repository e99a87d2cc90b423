#pragma once
// FatContoller: the character's body-size step, Fat = caloriesBalance / 100
// (remainder dropped). Step 20 (2000 kcal) is the largest body; steps above
// it are not shown. The session client sets it after login, the slot machine
// whenever its calorie value changes, the character when it starts, bingo
// resets it. InstallHooks fills the app's SetFat and SetFatImmediately hooks
// with it and with the body's SetFatImmediatelyAction (idempotent; every
// folder that shows the character calls it when it registers its scenes).
#include "engine/core/Statics.hpp"

class FatContoller {
public:
    static constexpr int kLargestStep = 20;
    static constexpr int kCaloriesPerStep = 100;

    static inline int Fat = 0;

    static int StepOf(int caloriesBalance) { return caloriesBalance / kCaloriesPerStep; }
    static void InstallHooks();

private:
    static inline engine::StaticReset reset_{[] { Fat = 0; }};
};
