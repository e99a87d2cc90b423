#pragma once
// MainScreenFixture: the app shell with the real main screen. OpenMainScreen
// opens "MainScreen" from the splash screen for a player with the stored id
// "me" and the given record; the game scenes are stand-ins that open and do
// nothing (the slot machine one reports its reels ready).
#include <string>

#include "../AppFixture.hpp"
#include "app/AppScenes.hpp"
#include "app/MainScreenManager.hpp"
#include "app/MainScreenScene.hpp"
#include "app/Records.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"

namespace apptest {

struct ReelsReady : engine::Component {
    void Start() override {
        if (app::ScenesController::instance) app::ScenesController::instance->SceneIsLoading = true;
    }
};

inline void BuildStandInGame(engine::Scene&) {
    auto& canvas = engine::ui::MakeCanvas("GameCanvas");
    canvas.gameObject().AddComponent<ReelsReady>();
}

class MainScreenFixture : public AppFixture {
protected:
    // Registers the app's scenes against `url` with the real main screen.
    void StartApp(const std::string& url, bool withGames = true) {
        Start(url);
        engine::SceneManager::Register(app::kMainScreen, app::BuildMainScreenScene);
        if (withGames)
            for (const char* name : {"CasinoScreen", "RouletteScreen", "Bingo"})
                engine::SceneManager::Register(name, BuildStandInGame);
    }

    void OpenMainScreen(const app::UserInfo& record) {
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        Worker().SetUserInfo(record);
        app::ScenesController::instance->LoadScene(app::kMainScreen);
        ASSERT_TRUE(RunUntil([] { return Opened(app::kMainScreen); }));
        Step();
    }

    static app::UserInfo Record(std::string name, int balance, int calories) {
        app::UserInfo record;
        record.username = "me";
        record.name = std::move(name);
        record.balance = balance;
        record.caloriesBalance = calories;
        return record;
    }

    static engine::Button& ButtonAt(const std::string& path) {
        return *Find(path).GetComponent<engine::Button>();
    }
    static std::string TextAt(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    static engine::Button& Game(const std::string& name) {
        return ButtonAt("MainCanvas/Games/" + name);
    }
    static app::MainScreenManager& Manager() {
        return *Find("MainCanvas/TopBar").GetComponent<app::MainScreenManager>();
    }
    // Opens a scene from the hub with the player's tap and waits for the loader.
    void OpenGame(const std::string& button, const std::string& scene) {
        Click(Game(button));
        ASSERT_TRUE(RunUntil([&] { return Opened(scene); })) << scene;
    }
};

}  // namespace apptest
