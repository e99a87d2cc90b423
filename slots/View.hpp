#pragma once
// The controls and labels of the slot screen. They talk to the rest of the
// machine only through the hub's events and the player state.
//
// SlotMachine::View groups the balance view, the bet view and the spin button
// and shows the free-spin badge; every button of the slot screen but
// "RollBttn" plays the click sound through it (the persistent ones play their
// own).
//
// SlotMachine::RollBttnView, the spin button, has one click handler at a time:
// ready (RollBttnClick: checks the balance, or runs a free spin, then raises
// RollStartAction), none while the answer is awaited, StopRollClick while the
// reels turn, StopAnimationClick while the lines are shown; RollEndedAction
// makes it ready again.
//
// SlotMachine::BetView: the bet label and the less/more buttons, pressed and
// held for a repeat (at once, after 0.2 s, then 5 ms quicker each time down to
// every 0.05 s) that pauses while the view is not interactable. The buttons
// follow the balance: both off below 6 coins, "more" off when the next step
// is not covered, "less" off at 5.
//
// SlotMachine::BalanceView: coins, calories, the profit label (a line prize in
// yellow, a spin total in blue, growing then fading out over 2 s), the last
// win and the biggest win since log-in.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Animator;
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace SlotMachine {

class BalanceView;
class BetView;
class RollBttnView;

class View : public engine::Component {
public:
    BalanceView* balanceView = nullptr;
    BetView* betView = nullptr;
    RollBttnView* rollBttn = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::GameObject* FreeSpinObject = nullptr;
    engine::Text* FreeSpinsLabel = nullptr;
    engine::Text* FreeSpinsText = nullptr;
    engine::Animator* FreeSpinAnimator = nullptr;

    void ShowFreeSpins(int freeSpins);

    void Start() override;
    void OnDisable() override;

private:
    void PlayClick();
    std::vector<engine::Ref<engine::Button>> clicking_;
};

class RollBttnView : public engine::Component {
public:
    engine::Button* RollBttn = nullptr;
    engine::Image* RollBttnImage = nullptr;
    std::string Enabled = "sl_roll_on";
    std::string Disabled = "sl_roll_off";
    engine::AudioSource* Audio = nullptr;
    View* view = nullptr;

    void BttnSetActive();
    void RollBttnClick();
    void RollIn();
    void StopRollClick();
    void StopAnimationClick();

    void Start() override;
    void OnDisable() override;

private:
    void SetVolume(float volume);
    void Only(void (RollBttnView::*handler)());
};

class BetView : public engine::Component {
public:
    static constexpr double kFirstDelay = 0.2;
    static constexpr double kShortestDelay = 0.05;
    static constexpr double kLongestDelay = 1;
    static constexpr double kSpeedUp = 0.005;

    engine::Text* _betLabel = nullptr;
    engine::Button* _lessButton = nullptr;
    engine::Button* _moreButton = nullptr;
    std::vector<engine::CanvasGroup*> canvasGroup;
    bool _interactable = true;

    void ChangeBetClick(bool up);
    void StopChangeBet();
    void Interactable(bool state);
    void ChangeBet(int bet);
    void CheckBet(int balance);
    void CheckButtonInteractable(int balance);
    bool Repeating() const { return repeat_.IsRunning(); }

    void Start() override;
    void OnDisable() override;

private:
    void Step(bool up);
    engine::Routine Repeat(bool up);
    engine::RoutineHandle repeat_;
};

class BalanceView : public engine::Component {
public:
    static constexpr float kGrowth = 40;
    static constexpr float kShrinkPerSecond = 5;
    static constexpr float kFadePerSecond = 0.5f;
    static inline const engine::Color kLineColor = engine::Color::Rgb(255, 220, 40);
    static inline const engine::Color kSpinColor = engine::Color::Rgb(60, 150, 255);
    static constexpr const char* kBiggestWinText = "Biggest Win: ";
    static constexpr const char* kNewBiggestWinText = "Biggest Win:";

    engine::Text* balanceLabel = nullptr;
    engine::Text* kcalLabel = nullptr;
    engine::Text* profitLabel = nullptr;
    engine::Text* lastWin = nullptr;
    engine::Text* bigWin = nullptr;
    engine::Animator* BalanceAnimator = nullptr;
    float _profitVisible = 0;
    float _defaultfontSize = 0;

    void Init();
    void ChangeLastWin(int amount);
    void ShowLineAmount(int amount);
    void ShowAllLinesAmount(int amount);
    void ShowAmount(int amount);
    void SetDefaultFontSize();

    void Start() override;
    void OnDisable() override;

private:
    void ShowKcal(int kcal);
    void ShowBalance(int balance);
    void Count(engine::Text* label, int value);
    engine::Routine Fade();
    engine::RoutineHandle fade_;
    float fontSize_ = 0;
};

}  // namespace SlotMachine
