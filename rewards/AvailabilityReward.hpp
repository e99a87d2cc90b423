#pragma once
// The local daily-reward clock, beside the server's: the time the last wheel
// prize was shown ("LastTimeReward", device-local "MM/dd/yyyy HH:mm:ss.fff")
// against the device clock (PlayerDatabase::deviceNow).
//
// AvailabilityReward::CheckRewardTime tells whether 24 hours have passed and
// writes the panel's text: "Your First Reward!" with nothing stored, "You can
// get your reward!" once a day has passed, else the time left as "hh:mm:ss".
// A stored text that does not read back is a failure (nothing, with why).
// RewardChecker raises both of its events every frame; RewardPanel, while
// enabled, follows them: its text, its button caption, and whether its button
// opens the wheel (FortunePanel) or only closes the panel.
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class AvailabilityReward {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* kFirstReward = "Your First Reward!";
    static constexpr const char* kRewardReady = "You can get your reward!";

    static inline std::string lastTimeReward;
    static inline std::string TimeLeftText;

    // True when a reward is due; nothing (and `failure` set) for an unreadable stored time.
    static std::optional<bool> CheckRewardTime(std::string* failure = nullptr);

    static std::string FormatRewardTime(TimePoint time);
    static std::optional<TimePoint> ParseRewardTime(const std::string& text);

private:
    static inline engine::StaticReset reset_{[] {
        lastTimeReward.clear();
        TimeLeftText.clear();
    }};
};

class RewardChecker : public engine::Component {
public:
    using RewardAvailable = engine::Event<bool>;
    using TimeLeft = engine::Event<>;

    static inline RewardAvailable RewardIsAvailable;
    static inline TimeLeft TimeLeftUpdate;

    void Update() override;

private:
    static inline engine::StaticReset reset_{[] {
        RewardIsAvailable.Clear();
        TimeLeftUpdate.Clear();
    }};
};

class RewardPanel : public engine::Component {
public:
    // Scene data.
    engine::Text* rewardInfoText = nullptr;
    engine::Button* rewardBttn = nullptr;
    engine::Text* RewardBttnText = nullptr;
    std::string RewardIsAvailableButtonText;
    std::string RewardIsNotAvailableButtonText;
    engine::GameObject* FortunePanel = nullptr;

    void ChangeRewardInfoText();
    void ChangeButtonStatus(bool status);
    void OpenWheelFortune();
    void CloseWindow();

    void OnEnable() override;
    void OnDisable() override;

private:
    int _status = -1;
};
