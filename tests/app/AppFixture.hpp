#pragma once
// AppFixture: the app shell on the test loop. A private data folder holds the
// preference file; Start registers the scenes against a server address,
// builds the persistent root and opens the splash screen, as the program does.
// Restart is a fresh process with the same data folder. Screens are driven
// through the input dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/AppScenes.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"

namespace apptest {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetLocation(dir / "preferences.json");
        loop = std::make_unique<engine::testing::Loop>();
    }

    void TearDown() override {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        engine::PlayerPrefs::SetLocation({});
    }

    // Registers the scenes and the root against `url`; opens the splash screen.
    void Start(const std::string& url, bool openSplash = true) {
        app::AppSettings settings;
        settings.serverURL = url;
        settings.serverURLwithPort = url;
        settings.dataDir = dir.Path().string();
        app::RegisterAppScenes(settings);
        const auto& entry = engine::SceneManager::GetEntry();
        entry.buildPersistentRoot();
        if (openSplash) {
            engine::SceneManager::LoadSceneAsync(entry.startScene);
            Step(2);
        }
    }

    void Restart(const std::string& url) {
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
        Start(url);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop->Step();
    }

    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 1200) {
        return loop->RunUntil(pred, maxFrames);
    }

    // A click through the dispatcher; the click handlers have run on return.
    void Click(engine::GameObject& object) {
        engine::SimulatedInput::Click(object);
        RunUntil([] { return engine::SimulatedInput::Idle(); }, 10);
        Step();
    }
    void Click(engine::Component& component) { Click(component.gameObject()); }

    static engine::GameObject& Find(const std::string& path) {
        auto* object = engine::GameObject::Find(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }

    static engine::Button& LoginButton() {
        return *Find("SplashCanvas/LogIn/LoginButton").GetComponent<engine::Button>();
    }

    void ClickLogin() { Click(LoginButton()); }

    static bool SceneOpen(const std::string& name) {
        return engine::SceneManager::GetSceneByName(name) != nullptr;
    }
    // Only `name` is open and the loader has finished.
    static bool Opened(const std::string& name) {
        return engine::SceneManager::sceneCount() == 1 && SceneOpen(name) &&
               app::ScenesController::instance && !app::ScenesController::instance->isLoadingScene;
    }

    static app::ExceptionsSystem& Window() { return *app::ExceptionsSystem::instance; }
    static app::JSonWorker& Worker() { return *app::JSonWorker::instance; }
    static bool PopupOpen() {
        return app::ExceptionsSystem::instance && Window().window->activeInHierarchy();
    }
    static std::string PopupText() {
        auto& w = Window();
        return w.MessageText->gameObject().activeSelf() ? w.MessageText->text
                                                        : w.MessageTextWithTimer->text;
    }
    static bool InputEnabled() {
        auto* scenes = app::ScenesController::instance;
        return scenes && scenes->eventSystem && scenes->eventSystem->enabled();
    }

    engine::testing::TempDir dir;
    std::unique_ptr<engine::testing::Loop> loop;
};

}  // namespace apptest
