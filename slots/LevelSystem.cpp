/*
 * Shows level progress on a slider, first from the stored user record and then from spin answers,
 * both through LevelConfig. The answer handler is held from OnEnable to OnDisable. CheckLevelUp
 * stands apart from that path: it compares the user record with a level saved in the preferences.
 */
#include "slots/LevelSystem.hpp"

#include <string>

#include "app/JSonWorker.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "slots/Singleton.hpp"

namespace SlotMachine {

void LevelSystem::OnEnable() {
    Singleton::RequestIsSuccessAction.Add(this, &LevelSystem::OnAnswer);
    if (auto* worker = app::JSonWorker::instance)
        LevelConfig(worker->GetUserInfo().level, worker->GetUserInfo().progress);
}

void LevelSystem::OnDisable() {
    Singleton::RequestIsSuccessAction.Remove(this, &LevelSystem::OnAnswer);
}

void LevelSystem::OnAnswer(const GameData& answer) {
    LevelConfig(answer.userInfo.level, answer.userInfo.progress);
}

// At level 2 with exp 150 the maximum is 600 and the slider stands at 450; at exp 0 it is full.
void LevelSystem::LevelConfig(int level, int exp) {
    int maximum = level * kPointsPerLevel;
    if (LevelSlider) {
        LevelSlider->minValue = 0;
        LevelSlider->maxValue = static_cast<float>(maximum);
        LevelSlider->SetValue(static_cast<float>(maximum - exp));
    }
    if (LevelLabel) LevelLabel->text = std::to_string(level);
    currentLevel = level;
}

void LevelSystem::CheckLevelUp() {
    auto* scene = engine::SceneManager::GetActiveScene();
    auto* worker = app::JSonWorker::instance;
    if (!scene || scene->name() != "MainScreen" || !worker) return;
    int level = worker->GetUserInfo().level;
    if (engine::PlayerPrefs::GetInt(app::JSonWorker::kUserLevelKey) >= level) return;
    if (LevelUpObject) LevelUpObject->SetActive(true);
    // Saving the shown level keeps the banner from appearing again until the user's level rises
    // above it.
    engine::PlayerPrefs::SetInt(app::JSonWorker::kUserLevelKey, level);
    engine::PlayerPrefs::Save();
}

}  // namespace SlotMachine
