/*
 * Connects the app's body-size hooks to the stored step and to the body's own action.
 */
#include "gym/FatContoller.hpp"

#include "app/AppHooks.hpp"
#include "gym/SizeController.hpp"

void FatContoller::InstallHooks() {
    app::AppHooks::SetFat = [](int fat) { Fat = fat; };
    app::AppHooks::SetFatImmediately = [] {
        // False tells the caller that no body has taken the action.
        if (SizeController::SetFatImmediatelyAction.Empty()) return false;
        SizeController::SetFatImmediatelyAction();
        return true;
    };
}
