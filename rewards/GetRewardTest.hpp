#pragma once
// GetRewardTest: the wheel's reward window. While enabled it listens for the
// stopped wheel (RewardIsReady) and for a refused spin (Close). The prize
// shows in `RewardWindow` with its picture and amount, its time goes under
// "LastTimeReward" (the local clock of the reward panel), "reward_count"
// grows by one, and the main screen's wheel button switches to its countdown
// (SwitchButton_Action(false)). The collect button (AddMoney) pays the shown
// amount with the coin animation.
//
// Sits on the wheel's box, which it hides when the prize shows; scaled to
// (x, x, 1) with x = 540/960 × screen height ÷ screen width.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CoinsAwardAnimation;

class GetRewardTest : public engine::Component {
public:
    static constexpr const char* kLastTimeRewardKey = "LastTimeReward";
    static constexpr const char* kRewardCountKey = "reward_count";
    static constexpr float kDesignAspect = 540.f / 960.f;

    static inline engine::Hook<void(bool)> SwitchButton_Action;

    // Scene data.
    CoinsAwardAnimation* coinsAwardAnimation = nullptr;
    engine::GameObject* RewardWindow = nullptr;
    engine::Image* RewardIcon = nullptr;
    engine::Text* RewardLabel = nullptr;
    engine::AudioSource* audioSource = nullptr;

    int RewardCount = 0;

    void RewardComplete();
    void AddMoney();
    void Close();

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline engine::StaticReset reset_{[] { SwitchButton_Action.Reset(); }};
};
