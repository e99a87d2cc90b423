/*
 * Carries the wheel's result from WheelController's events to the reward window, the stored
 * preferences and the main screen's button. Both handlers end by switching off their own object,
 * which ends the subscriptions until it is enabled again. The prize is read from WheelController's
 * statics, so these have to be filled before RewardIsReady is raised.
 */
#include "rewards/GetRewardTest.hpp"

#include <string>

#include "app/MusicController.hpp"
#include "app/PlayerDatabase.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/AvailabilityReward.hpp"
#include "rewards/CoinsAwardAnimation.hpp"
#include "rewards/WheelController.hpp"

using engine::Log;
using engine::PlayerPrefs;

void GetRewardTest::OnEnable() {
    // A 1080 by 1920 screen gives 0.5625 × 1920 / 1080 = 1; at 1080 by 2400 the scale is 1.25.
    float x = kDesignAspect * float(engine::Screen::height()) / float(engine::Screen::width());
    transform().SetLocalScale({x, x, 1});
    WheelController::RewardIsReady.Add(this, &GetRewardTest::RewardComplete);
    WheelController::Close.Add(this, &GetRewardTest::Close);
    RewardCount = PlayerPrefs::GetInt(kRewardCountKey, 0);
}

void GetRewardTest::OnDisable() {
    WheelController::RewardIsReady.Remove(this, &GetRewardTest::RewardComplete);
    WheelController::Close.Remove(this, &GetRewardTest::Close);
}

void GetRewardTest::RewardComplete() {
    // Without a picture nothing is stored or counted, and the object stays enabled.
    if (!WheelController::WinReward) {
        Log::Error("Error. Reward not found");
        return;
    }
    Log::Info("You Win: ");
    PlayerPrefs::SetString(
        kLastTimeRewardKey,
        AvailabilityReward::FormatRewardTime(Project::PlayerData::PlayerDatabase::deviceNow()));
    if (auto* music = app::MusicController::instance)
        music->PlayOn(audioSource, music->DailyReward);
    if (RewardWindow) RewardWindow->SetActive(true);
    if (RewardIcon) RewardIcon->sprite = *WheelController::WinReward;
    if (RewardLabel) RewardLabel->text = std::to_string(WheelController::rewardItem.amount);
    RewardCount += 1;
    PlayerPrefs::SetInt(kRewardCountKey, RewardCount);
    SwitchButton_Action(false);
    // Comes last because it leads to OnDisable, which removes both handlers.
    gameObject().SetActive(false);
}

void GetRewardTest::AddMoney() {
    // The sum paid is whatever number the label shows.
    if (coinsAwardAnimation) coinsAwardAnimation->StartAnimation(RewardLabel);
}

void GetRewardTest::Close() {
    if (RewardWindow) RewardWindow->SetActive(false);
    SwitchButton_Action(false);
    gameObject().SetActive(false);
}
