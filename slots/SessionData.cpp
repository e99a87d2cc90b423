/*
 * Creates, registers and clears one shared set of session counters.
 */
#include "slots/SessionData.hpp"

#include "app/AppHooks.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

void SessionData::ClearData() {
    LastWin = 0;
    BonusGame = 0;
    BigWin = 0;
    MoneySpend = 0;
    MoneyWin = 0;
    MoneyProfit = 0;
}

SessionData& SessionData::Ensure() {
    if (instance) return *instance;
    auto& object =
        engine::GameObject::Create("SessionData", engine::SceneManager::PersistentScene());
    // Adding the component does not set `instance` here; its OnEnable does.
    return object.AddComponent<SessionData>();
}

void SessionData::OnEnable() {
    instance = this;
    app::AppHooks::ClearSessionData = [] {
        if (instance) instance->ClearData();
    };
}

void SessionData::OnDisable() {
    // A copy that is no longer the registered one must not remove the current one's registration
    // or hook.
    if (instance != this) return;
    instance = nullptr;
    app::AppHooks::ClearSessionData.Reset();
}
