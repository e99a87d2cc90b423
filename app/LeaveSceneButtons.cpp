/*
 * Turns button clicks into a scene change or an exit of the app, reaching the session client and
 * the scene loader through their singletons; when one of them is absent, its own step is skipped
 * and the rest still runs.
 */
#include "app/LeaveSceneButtons.hpp"

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace app {

void BackToMainScreenBttn::OnEnable() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(this, &BackToMainScreenBttn::Back);
}

void BackToMainScreenBttn::OnDisable() {
    // Remove has to name the same object and method that OnEnable added, or the click would stay
    // bound while the component is disabled.
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Remove(this, &BackToMainScreenBttn::Back);
}

void BackToMainScreenBttn::Back() {
    if (ScenesController::instance) ScenesController::instance->LoadScene("MainScreen");
}

void LogOutButton::OnPointerClick(engine::PointerEventData& eventData) {
    engine::Button::OnPointerClick(eventData);
    // A button that refuses the click (not interactable) logs nobody out.
    if (!IsInteractable()) return;
    // Both sets of data are emptied before the splash screen is requested, so that scene does not
    // start from the previous player's values.
    if (JSonWorker::instance) JSonWorker::instance->ClearUserData();
    AppHooks::ClearSessionData();
    engine::Log::Info("Clear User Data & Session Data");
    if (ScenesController::instance) ScenesController::instance->LoadScene("SplashScreen");
}

void ApplicationQuit::CloseApplication() {
    engine::Log::Info("Application quit");
    engine::Runtime::RequestQuit();
}

}  // namespace app
