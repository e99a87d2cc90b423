/*
 * Runs scene changes as a coroutine, with input locked and the overlay shown while it works.
 * LoadScene makes the checks and starts IE_LoadScene, which opens the target, closes the other
 * scenes and then gives input back. OnApplicationPause measures the time away and, from the limit
 * on, starts LoadStartScreenImmediately, which takes over loadRoutine_ and finally destroys the
 * root. isLoadingScene and loadRoutine_ are the state these paths share.
 */
#include "app/ScenesController.hpp"

#include <fmt/format.h>
#include <cmath>
#include <vector>

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "app/Loading.hpp"
#include "app/StartAfterLoadingScene.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/EventSystem.hpp"

namespace app {

using engine::Log;
using engine::SceneManager;

std::string FormatPause(int totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    // For 3725 seconds: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 % 60 is 5, giving
    // 1:02:05.
    return fmt::format("{}:{:02}:{:02}", totalSeconds / 3600, totalSeconds % 3600 / 60,
                       totalSeconds % 60);
}

void ScenesController::OnEnable() {
    instance = this;
    // Inside the class, Loading names the overlay object, which hides the component type of the
    // same name, hence the full ::app:: qualification.
    if (Loading) loading = Loading->GetComponent<::app::Loading>();
    SceneManager::sceneUnloaded.Add(this, &ScenesController::OnSceneUnloaded);
}

void ScenesController::OnDisable() {
    SceneManager::sceneUnloaded.Remove(this, &ScenesController::OnSceneUnloaded);
    // Another controller may have registered itself since, so the pointer is cleared only while it
    // still names this one.
    if (instance == this) instance = nullptr;
}

void ScenesController::SetInput(bool enabled) {
    if (eventSystem) eventSystem->SetEnabled(enabled);
}

void ScenesController::OnSceneUnloaded(engine::Scene& scene) {
    if (scene.name() == "Bingo") AppHooks::ClearAllBingoEvents();
}

void ScenesController::LoadScene(std::string name) {
    if (isLoadingScene) {
        Log::Info("Trying loading more then 1 scene");
        return;
    }
    // The flag and the input lock are set before the checks below, so a return from those checks
    // has to undo both.
    isLoadingScene = true;
    SetInput(false);
    engine::Scene* active = SceneManager::GetActiveScene();
    current = active ? active->handle() : 0;
    bool fromSplash = active && active->name() == "SplashScreen";
    // Leaving the splash screen or going to the roulette skips both the user refresh and the
    // training check.
    if (!fromSplash && name != "RouletteScreen") {
        if (JSonWorker::instance) JSonWorker::instance->UpdateUserInfo();
        if (AppHooks::CheckTrainingStatus(name)) {
            isLoadingScene = false;
            SetInput(true);
            return;
        }
    }
    // A restart load runs without setting isLoadingScene, so a request can get this far while
    // loadRoutine_ is busy. It is then dropped, and the running load clears the flag and the input
    // lock at its end.
    if (!loadRoutine_.IsRunning()) loadRoutine_ = StartRoutine(IE_LoadScene(std::move(name)));
}

engine::Routine ScenesController::IE_LoadScene(std::string name) {
    SceneIsLoading = false;
    if (Loading) Loading->SetActive(true);
    co_await engine::NextFrame{};
    co_await engine::WaitRealtime{1.0};

    auto load = SceneManager::LoadSceneAsync(name);
    engine::Scene* loaded = nullptr;
    if (load) {
        auto loadDone = [load] { return load->isDone; };
        co_await engine::WaitUntil{loadDone};
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            engine::Scene* scene = SceneManager::GetSceneAt(i);
            // A scene of the same name may already be open, so the highest handle is taken as the
            // new one: with handles 3 and 7, 7 wins.
            if (scene->name() == name && (!loaded || scene->handle() > loaded->handle()))
                loaded = scene;
        }
    }
    if (!loaded) {
        // Unknown scene: nothing opened, the current scene stays usable.
        Log::Error("Scene '" + name + "' could not be opened");
        if (Loading) Loading->SetActive(false);
        SetInput(true);
        isLoadingScene = false;
        loadRoutine_ = {};
        co_return;
    }
    // The handle, not the pointer, is carried across the waits below, and the scene is looked up
    // from it again before it is made active.
    const int loadedHandle = loaded->handle();

    // SceneIsLoading was cleared before the load began, so a true left by an earlier visit cannot
    // end this wait early. The overlay stays up until it is set.
    if (name == "CasinoScreen") co_await engine::WaitUntil{[this] { return SceneIsLoading; }};

    int count = SceneManager::sceneCount();
    if (count > 1) {
        Log::Info("Scenes open: " + std::to_string(count));
        // Every other scene closes, one at a time; a scene of the same name
        // that was open before closes too.
        std::vector<int> others;
        // Handles are collected before anything closes, because unloading changes the scene list
        // that the indices refer to.
        for (int i = 0; i < count; ++i)
            if (SceneManager::GetSceneAt(i)->handle() != loadedHandle)
                others.push_back(SceneManager::GetSceneAt(i)->handle());
        for (int handle : others) {
            // The loop waits between unloads, so a scene may have gone by its turn. It is then
            // skipped.
            engine::Scene* scene = SceneManager::GetSceneByHandle(handle);
            if (!scene) continue;
            std::string sceneName = scene->name();
            Log::Info(sceneName + " unloading...");
            auto unload = SceneManager::UnloadSceneAsync(sceneName);
            if (!unload) continue;
            auto unloadDone = [unload] { return unload->isDone; };
            co_await engine::WaitUntil{unloadDone};
        }
    }
    SceneManager::SetActiveScene(SceneManager::GetSceneByHandle(loadedHandle));

    if (loading) co_await loading->Hiding();
    if (StartAfterLoadingScene::instance)
        StartAfterLoadingScene::instance->LoadLevelComplete();
    else
        Log::Info("StartAfterLoadingScenenot found");
    co_await engine::WaitRealtime{0.3};

    if (Loading) Loading->SetActive(false);
    SetInput(false);
    SetInput(true);
    isLoadingScene = false;
    loadRoutine_ = {};

    if (JSonWorker::instance) {
        if (name == "RouletteScreen")
            JSonWorker::instance->SendGameName("roulette");
        else if (name == "CasinoScreen")
            JSonWorker::instance->SendGameName("slots");
        else if (name == "Bingo")
            JSonWorker::instance->SendGameName("bingo");
    }
}

void ScenesController::OnApplicationPause(bool paused) {
    if (paused) {
        // This holds the clock reading at the pause, not a duration. The length is worked out from
        // pauseStart_, which keeps the full double precision.
        TimeInPause = static_cast<float>(engine::Time::RealTime());
        pauseStart_ = engine::Time::RealTime();
        paused_ = true;
        Log::Info("User Paused Game");
        return;
    }
    if (!paused_) return;  // a resume with no pause before it measures nothing
    paused_ = false;
    // The small margin keeps a whole number of seconds whole despite clock rounding.
    int seconds = static_cast<int>(std::floor(engine::Time::RealTime() - pauseStart_ + 1e-6));
    Log::Info("User Continue Game. Time Left: " + FormatPause(seconds));
    // 1799 seconds give about 29.98 minutes and play goes on; 1800 give exactly 30 and the app
    // restarts.
    if (seconds / 60.0 >= kRestartPauseMinutes)
        restartRoutine_ = StartRoutine(LoadStartScreenImmediately("SplashScreen"));
}

// Runs under its own handle, restartRoutine_, so it can stop the load in loadRoutine_, start
// another and wait for that one. It calls IE_LoadScene directly, so a load in progress or a
// training cannot refuse the restart.
engine::Routine ScenesController::LoadStartScreenImmediately(std::string name) {
    restarting_ = true;
    loadRoutine_.Stop();
    loadRoutine_ = StartRoutine(IE_LoadScene(std::move(name)));
    co_await engine::WaitUntil{[this] { return !loadRoutine_.IsRunning(); }};
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    // Must stay the last step: the root holds this component too, so nothing here may be used
    // after it.
    engine::Destroy(*root);
}

}  // namespace app
