/*
 * Turns the game's static actions into what the player sees and hears, and presses of the spin
 * button back into actions. Each view subscribes in Start and unsubscribes in OnDisable. The spin
 * button drives the cycle: a click starts a spin, RollInAction turns the next click into a stop,
 * and RollEndedAction arms the button again. The bet view fits the bet to the balance, and the
 * balance view shows totals and a fading profit label. Player state is read afresh through the
 * null-checked helpers below.
 */
#include "slots/View.hpp"

#include <algorithm>
#include <cmath>

#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "slots/SessionData.hpp"
#include "slots/Singleton.hpp"

namespace SlotMachine {
namespace {

int UserBalance() {
    return app::JSonWorker::instance ? app::JSonWorker::instance->GetUserInfo().balance : 0;
}

// The pointer is borrowed from the hub and is null when there is no hub, so callers test it on
// every use.
PlayerProperties* Player() {
    return Singleton::instance ? &Singleton::instance->playerProperties : nullptr;
}

float SoundVolume() {
    return app::MusicController::instance ? app::MusicController::instance->SoundVolume()
                                          : app::MusicController::kStartVolume;
}

}  // namespace

// ---- View ----

void View::Start() {
    if (FreeSpinsText && !FreeSpinAnimator)
        FreeSpinAnimator = FreeSpinsText->gameObject().GetComponent<engine::Animator>();
    Singleton::ReflectionFreeSpinsAction.Add(this, &View::ShowFreeSpins);
    for (auto* button : engine::SimulatedInput::FindAllButtons()) {
        if (button->gameObject().scene() != gameObject().scene()) continue;
        // The spin button is left out because RollBttnView::Only clears all its click handlers,
        // which would drop this one too; it plays its own sound.
        if (button->gameObject().name() == "RollBttn") continue;
        button->onClick.Add(this, &View::PlayClick);
        clicking_.emplace_back(button);
    }
    // The action reports only later changes, so the current count is shown by hand once.
    if (auto* player = Player()) ShowFreeSpins(player->FreeSpins());
}

void View::OnDisable() {
    Singleton::ReflectionFreeSpinsAction.Remove(this, &View::ShowFreeSpins);
    // A button may have been destroyed before this view is disabled, so each handle is resolved
    // and tested before its handler is removed.
    for (auto& button : clicking_)
        if (auto* live = button.Get()) live->onClick.Remove(this, &View::PlayClick);
    clicking_.clear();
}

void View::PlayClick() {
    if (auto* music = app::MusicController::instance) music->PlayOn(audio, music->btnPress);
}

void View::ShowFreeSpins(int freeSpins) {
    if (FreeSpinObject) FreeSpinObject->SetActive(freeSpins > 0);
    if (FreeSpinAnimator) FreeSpinAnimator->SetBool("Idle", freeSpins <= 0);
    if (FreeSpinsText) FreeSpinsText->text = std::to_string(freeSpins);
}

// ---- RollBttnView ----

void RollBttnView::Start() {
    Singleton::RollEndedAction.Add(this, &RollBttnView::BttnSetActive);
    Singleton::RollBttnSetActiveAction.Add(this, &RollBttnView::BttnSetActive);
    Singleton::RollBttnClickAction.Add(this, &RollBttnView::RollBttnClick);
    Singleton::RollInAction.Add(this, &RollBttnView::RollIn);
    Singleton::SoundVolumeChangesAction.Add(this, &RollBttnView::SetVolume);
    // SoundVolumeChangesAction tells of later changes only, so the starting level is set here.
    SetVolume(SoundVolume());
}

void RollBttnView::OnDisable() {
    Singleton::RollEndedAction.Remove(this, &RollBttnView::BttnSetActive);
    Singleton::RollBttnSetActiveAction.Remove(this, &RollBttnView::BttnSetActive);
    Singleton::RollBttnClickAction.Remove(this, &RollBttnView::RollBttnClick);
    Singleton::RollInAction.Remove(this, &RollBttnView::RollIn);
    Singleton::SoundVolumeChangesAction.Remove(this, &RollBttnView::SetVolume);
}

void RollBttnView::SetVolume(float volume) {
    if (Audio) Audio->SetVolume(volume);
}

// Keeps at most one handler on the spin button by clearing the list before adding. A null handler
// leaves the button without any, so clicks do nothing. Repeated calls therefore cannot stack
// handlers.
void RollBttnView::Only(void (RollBttnView::*handler)()) {
    if (!RollBttn) return;
    RollBttn->onClick.RemoveAll();
    if (handler) RollBttn->onClick.Add(this, handler);
}

void RollBttnView::BttnSetActive() {
    if (view && view->betView) view->betView->Interactable(true);
    if (RollBttn) RollBttn->interactable = true;
    if (RollBttnImage) RollBttnImage->sprite = Enabled;
    Only(&RollBttnView::RollBttnClick);
}

// Also runs from RollBttnClickAction, so a spin can start without a press. A short balance is
// refused unless free spins remain: with 3 left the spin goes on, with 0 it returns before
// anything has changed.
void RollBttnView::RollBttnClick() {
    bool enough = Singleton::CheckEnoughBalanceFunc();
    auto* player = Player();
    if (!enough && (!player || player->FreeSpins() <= 0)) return;
    if (view && view->balanceView) view->balanceView->SetDefaultFontSize();
    if (RollBttnImage) RollBttnImage->sprite = Disabled;
    if (view && view->betView) view->betView->Interactable(false);
    // The handler is cleared before RollStartAction is raised, so one installed by a listener
    // during that call, for example through RollIn, is not wiped afterwards. The button stays
    // interactable, since it later serves as the stop button.
    Only(nullptr);
    Singleton::RollStartAction();
    if (Audio) Audio->Play();
}

void RollBttnView::RollIn() {
    if (Singleton::instance) Singleton::instance->RollIn = true;
    Only(&RollBttnView::StopRollClick);
}

void RollBttnView::StopRollClick() {
    Singleton::StopRollAction();
    Only(&RollBttnView::StopAnimationClick);
}

void RollBttnView::StopAnimationClick() {
    Singleton::StopAnimationsAction();
}

// ---- BetView ----

void BetView::Start() {
    Singleton::ChangeBetAction.Add(this, &BetView::ChangeBet);
    if (auto* player = Player()) ChangeBet(player->Bet());
}

void BetView::OnDisable() {
    Singleton::ChangeBetAction.Remove(this, &BetView::ChangeBet);
    repeat_.Stop();
    if (_lessButton) _lessButton->onClick.RemoveAll();
    if (_moreButton) _moreButton->onClick.RemoveAll();
}

void BetView::Step(bool up) {
    int bet = Singleton::CheckBetCanChangesFunc(up);
    if (_betLabel) _betLabel->text = std::to_string(bet);
    CheckButtonInteractable(UserBalance());
}

// Stopping the old routine first keeps two repeats from changing the bet at once.
void BetView::ChangeBetClick(bool up) {
    if (!_interactable) return;
    repeat_.Stop();
    repeat_ = StartRoutine(Repeat(up));
}

void BetView::StopChangeBet() {
    repeat_.Stop();
}

// Steps once before the first wait, then repeats until StopChangeBet or OnDisable stops it. Losing
// interactability only pauses the loop, which resumes with the delay it had reached. The delay
// keeps falling, but the clamp holds the real wait at or above kShortestDelay.
engine::Routine BetView::Repeat(bool up) {
    double delay = kFirstDelay;
    while (true) {
        while (!_interactable) co_await engine::NextFrame{};
        Step(up);
        co_await engine::WaitRealtime{std::clamp(delay, kShortestDelay, kLongestDelay)};
        delay -= kSpeedUp;
    }
}

void BetView::Interactable(bool state) {
    _interactable = state;
    for (auto* group : canvasGroup)
        if (group) group->interactable = state;
}

void BetView::ChangeBet(int bet) {
    if (_betLabel) _betLabel->text = std::to_string(bet);
    CheckBet(UserBalance());
}

// Lowers a bet the balance cannot cover to the nearest multiple of 5 below or equal to it: balance
// 37 with bet 50 gives 37 / 5 * 5 = 35. A balance under 6 forces the bet to 5. The buttons are
// updated last because they read the player's bet again.
void BetView::CheckBet(int balance) {
    auto* player = Player();
    if (!player) return;
    int bet = player->Bet();
    if (balance > 5 && balance < bet)
        player->SetBet(balance / 5 * 5);
    else if (balance < 6 && bet != 5)
        player->SetBet(5);
    CheckButtonInteractable(balance);
}

// Raising needs room for another 5: balance 12 with bet 10 is below 15, so only lowering is
// allowed. Without a player the bet counts as 5.
void BetView::CheckButtonInteractable(int balance) {
    auto* player = Player();
    int bet = player ? player->Bet() : 5;
    auto set = [](engine::Button* button, bool on) {
        if (button) button->interactable = on;
    };
    if (balance < 6) {
        engine::Log::Info(std::to_string(balance) + "<5 ");
        set(_lessButton, false);
        set(_moreButton, false);
    } else if (balance < bet + 5) {
        engine::Log::Info("parsedStr + 5 > balance");
        set(_moreButton, false);
        set(_lessButton, true);
    } else {
        set(_lessButton, true);
        set(_moreButton, true);
    }
    // Comes last to override the branches above: 5 is the lowest bet, so it cannot be lowered even
    // with a large balance.
    if (bet == 5) set(_lessButton, false);
}

// ---- BalanceView ----

void BalanceView::Start() {
    if (profitLabel) {
        // The size is taken before any fade changes it, as every later animation starts from and
        // returns towards this value.
        _defaultfontSize = static_cast<float>(profitLabel->fontSize);
        profitLabel->gameObject().SetActive(false);
    }
    Singleton::ChangeKcalAction.Add(this, &BalanceView::ShowKcal);
    Singleton::ChangeBalanceAction.Add(this, &BalanceView::ShowBalance);
    Init();
}

void BalanceView::OnDisable() {
    Singleton::ChangeKcalAction.Remove(this, &BalanceView::ShowKcal);
    Singleton::ChangeBalanceAction.Remove(this, &BalanceView::ShowBalance);
    Singleton::WinAction.Remove(this, &BalanceView::ShowAllLinesAmount);
    Singleton::ShowLineAmountAction.Remove(this, &BalanceView::ShowLineAmount);
    Singleton::ShowAllLineAmountAction.Remove(this, &BalanceView::ShowAllLinesAmount);
    Singleton::ChangeLastWinAction.Remove(this, &BalanceView::ChangeLastWin);
}

// Triggers the animation only on a rise over the number now on the label: "120" to 150 triggers
// it, 90 just replaces the text. An empty or unparsable label counts as having no old value, so it
// is filled silently.
void BalanceView::Count(engine::Text* label, int value) {
    if (!label) return;
    int shown = 0;
    bool readable = !label->text.empty();
    try {
        shown = std::stoi(label->text);
    } catch (...) {
        readable = false;
    }
    if (readable && value > shown && BalanceAnimator) BalanceAnimator->SetTrigger("Same");
    label->text = std::to_string(value);
}

void BalanceView::ShowKcal(int kcal) {
    Count(kcalLabel, kcal);
}

void BalanceView::ShowBalance(int balance) {
    Count(balanceLabel, balance);
}

void BalanceView::Init() {
    Singleton::WinAction.Add(this, &BalanceView::ShowAllLinesAmount);
    Singleton::ShowLineAmountAction.Add(this, &BalanceView::ShowLineAmount);
    Singleton::ShowAllLineAmountAction.Add(this, &BalanceView::ShowAllLinesAmount);
    Singleton::ChangeLastWinAction.Add(this, &BalanceView::ChangeLastWin);
    // Written directly instead of through Count, so the first balance shown does not trigger the
    // animation.
    if (balanceLabel) balanceLabel->text = std::to_string(UserBalance());
    auto& session = SessionData::Ensure();
    if (bigWin) bigWin->text = kBiggestWinText + std::to_string(session.BigWin);
    if (lastWin) lastWin->text = std::to_string(session.LastWin);
}

void BalanceView::ChangeLastWin(int amount) {
    if (lastWin) lastWin->text = std::to_string(amount);
}

void BalanceView::ShowLineAmount(int amount) {
    if (profitLabel) profitLabel->color = kLineColor;
    ShowAmount(amount);
}

// Serves both WinAction and ShowAllLineAmountAction, so one win may arrive twice. The record must
// be strictly beaten, and BigWinLevel too: with a record of 200 and a level of 100, 250 is stored,
// and a second 250 changes nothing.
void BalanceView::ShowAllLinesAmount(int amount) {
    if (profitLabel) profitLabel->color = kSpinColor;
    ShowAmount(amount);
    auto& session = SessionData::Ensure();
    int level = Singleton::instance ? Singleton::instance->BigWinLevel : 0;
    if (amount > session.BigWin && amount > level) {
        if (bigWin) bigWin->text = kNewBiggestWinText + std::to_string(amount);
        session.BigWin = amount;
    }
}

void BalanceView::ShowAmount(int amount) {
    if (!profitLabel) return;
    fontSize_ = _defaultfontSize;
    profitLabel->fontSize = static_cast<int>(fontSize_);
    profitLabel->gameObject().SetActive(true);
    profitLabel->text = std::to_string(amount);
    // A running fade must end first, or two routines would both alter the size and alpha.
    fade_.Stop();
    fade_ = StartRoutine(Fade());
}

// Enlarges the label by kGrowth, then shrinks it to about its default size while the alpha falls.
// The size is kept as a float because the label holds whole numbers and small steps per frame
// would be lost. The hide test runs at the top of the loop, so the label spends a last frame at
// alpha 0 before it is deactivated.
engine::Routine BalanceView::Fade() {
    _profitVisible = 1;
    fontSize_ += kGrowth;
    profitLabel->fontSize = static_cast<int>(std::lround(fontSize_));
    while (true) {
        if (_profitVisible < 0) {
            profitLabel->gameObject().SetActive(false);
            co_return;
        }
        float dt = engine::Time::DeltaTime();
        if (fontSize_ >= _defaultfontSize) fontSize_ -= kShrinkPerSecond * dt;
        profitLabel->fontSize = static_cast<int>(std::lround(fontSize_));
        _profitVisible -= kFadePerSecond * dt;
        profitLabel->color.a = std::max(_profitVisible, 0.f);
        co_await engine::NextFrame{};
    }
}

// Besides restoring the size, this ends the fade and hides the profit label, so the last win is
// gone when RollBttnClick starts a new spin.
void BalanceView::SetDefaultFontSize() {
    fade_.Stop();
    fontSize_ = _defaultfontSize;
    if (!profitLabel) return;
    profitLabel->fontSize = static_cast<int>(_defaultfontSize);
    profitLabel->gameObject().SetActive(false);
}

}  // namespace SlotMachine
