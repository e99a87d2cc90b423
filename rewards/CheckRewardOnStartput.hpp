#pragma once
// CheckRewardOnStartput: the wheel button of the main screen. Available (the
// button on, no countdown) while the user record says a spin is due; Waiting
// (the button off, the countdown of `timeToSpinLabel` shown) once the prize
// has shown or the reward window closed. Waiting reads the seconds since the
// last spin from the server and counts down the rest of the 24 hours, one
// second per second of game time. A countdown that runs out asks the server
// again (one request at a time) rather than opening the button itself; the
// button opens when the main screen is built again with a spin due, when the
// server's time says a full day has passed since the last spin, or when the
// "daily spin available" notice sets buttonState.
//
// Its static CheckDailySpin shows the "daily spin available" popup when the
// user record allows a spin (the bonus ladder calls it when nothing is due).
#include <cstdint>
#include <string>
#if __has_include("gym/SocketMessages.hpp")
#include "gym/SocketMessages.hpp"
#define REWARDS_SOCKET_MESSAGES 1
#endif

#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CheckRewardOnStartput : public engine::Component {
public:
#ifdef REWARDS_SOCKET_MESSAGES
    static constexpr const char* kDailySpinNotice = SocketMessages::DailySpinAvailable;
#else
    static constexpr const char* kDailySpinNotice = "daily spin available";
#endif
    static constexpr int64_t kDaySeconds = 24 * 60 * 60;

    static inline engine::GameObject* popupStatic = nullptr;

    // Scene data.
    engine::GameObject* FortunePanel = nullptr;
    engine::Button* button = nullptr;
    engine::Text* timeToSpinLabel = nullptr;
    engine::Image* buttonimage = nullptr;
    engine::GameObject* popup = nullptr;

    bool buttonState = false;
    double timeStart = 0;
    int64_t timeLeft = 0;  // seconds

    void SwitchButton(bool value);
    static void CheckDailySpin();
    void CloseDailySpin();
    // The handler of the server's notice; no transport delivers notices yet.
    void OnDailySpin(const std::string& notice);
    engine::Routine GetTimeForDailySpin();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    void AskTime();
    void ShowTimeLeft();

    bool _asking = false;
    bool _subscribed = false;
    engine::RoutineHandle _countdown;

    static inline engine::StaticReset reset_{[] { popupStatic = nullptr; }};
};
