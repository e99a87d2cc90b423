#pragma once
// SlotMachine::LevelSystem: the level bar. The server's `progress` is what is
// left of the level (level × 300 at its start), so the bar's maximum is
// level × 300 and its value the maximum minus progress. It shows the user
// record when enabled and each spin answer after. CheckLevelUp shows the
// level-up banner on the main screen when the stored "UserLevel" is behind.
#include "engine/core/Component.hpp"
#include "wire/Slots.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace SlotMachine {

class LevelSystem : public engine::Component {
public:
    static constexpr int kPointsPerLevel = 300;

    engine::Slider* LevelSlider = nullptr;
    engine::Text* LevelLabel = nullptr;
    engine::GameObject* LevelUpObject = nullptr;
    int currentLevel = 0;

    void LevelConfig(int level, int exp);
    void CheckLevelUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnswer(const GameData& answer);
};

}  // namespace SlotMachine
