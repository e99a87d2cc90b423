/*
 * Keeps one waiting level-up in static flags and shows it once the screen allows. Notices and the
 * record check both fill those flags; the Watch routine looks at them each frame and passes them
 * to ShowWaitingLevelUp, which clears them.
 */
#include "gym/MessagesHolder.hpp"

#include <string>

#include "app/AppHooks.hpp"
#include "app/JSonWorker.hpp"
#include "app/LevelUpObject.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"

void MessagesHolder::LevelUpFromNotice(int level) {
    NewLvl = level;
    PayNewLvl = true;
    ShowLvlMessage = true;
}

void MessagesHolder::CheckLevelUp() {
    auto* worker = app::JSonWorker::instance;
    if (!worker) return;
    int level = worker->GetUserInfo().level;
    int stored = engine::PlayerPrefs::GetInt(kUserLevelKey);
    // A stored 0 counts as not set, so a first run announces nothing. Stored 3 against a record of
    // 5 announces level 5.
    if (stored == 0 || stored >= level) return;
    // A waiting notice for this level must keep its PayNewLvl flag, or its coins would be lost.
    if (ShowLvlMessage && NewLvl >= level) return;
    NewLvl = level;
    PayNewLvl = false;
    ShowLvlMessage = true;
}

void MessagesHolder::OnEnable() {
    app::AppHooks::SetCanShowLvlUpMessage = [](bool allowed) { CanShowLvlUpMessage = allowed; };
}

void MessagesHolder::OnDisable() {
    app::AppHooks::SetCanShowLvlUpMessage.Reset();
}

void MessagesHolder::Start() {
    StartRoutine(Watch());
}

engine::Routine MessagesHolder::Watch() {
    while (true) {
        if (auto* worker = app::JSonWorker::instance;
            worker && worker->UserInfoStatus != userInfoStatus_) {
            userInfoStatus_ = worker->UserInfoStatus;
            CheckLevelUp();
        }
        if (CanShowLvlUpMessage && ShowLvlMessage) ShowWaitingLevelUp();
        co_await engine::NextFrame{};
    }
}

void MessagesHolder::ShowWaitingLevelUp() {
    // Stored before anything else, so a later CheckLevelUp does not announce this level again.
    engine::PlayerPrefs::SetInt(kUserLevelKey, NewLvl);
    engine::PlayerPrefs::Save();
    engine::Log::Info("User level " + std::to_string(NewLvl));
    if (_LevelUpObject) {
        _LevelUpObject->SetActive(true);
        if (auto* banner = _LevelUpObject->GetComponent<app::LevelUpObject>();
            banner && banner->level)
            banner->level->text = std::to_string(NewLvl);
    }
    ShowLvlMessage = false;
    // Level 4 pays 1200 coins.
    if (PayNewLvl) app::AppHooks::AddLevelUpMoney(NewLvl * kCoinsPerLevel);
    PayNewLvl = false;
}
