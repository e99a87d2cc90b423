/*
 * Shows one day of the ladder and passes taps on by day number. SetIndex has to run before State,
 * which compares the index with the streak. State and OnEnable can both start the pulse, and it
 * runs until its handle is stopped.
 */
#include "rewards/GradualAward.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/GradualAwardController.hpp"

void GradualAward::SetAmount(int value) {
    amount = value;
    if (AmountLabel) AmountLabel->text = std::to_string(value);
}

void GradualAward::SetIndex(int value) {
    _index = value;
    if (Label) Label->text = std::to_string(value);
}

void GradualAward::State(bool state, int winStreak) {
    // With a streak of 3, tile 4 is locked, tile 2 follows `state`, and tile 3 follows it too and
    // becomes today's.
    if (winStreak < _index) {
        if (button) button->interactable = false;
        if (Active) Active->SetActive(true);
        if (Disable) Disable->SetActive(false);
    } else {
        if (Disable) Disable->SetActive(!state);
        if (Active) Active->SetActive(state);
    }
    if (winStreak == _index) {
        toDay = true;
        if (!state) {
            // A stopped pulse can leave the tile enlarged; the scale reset at the end of State
            // undoes that.
            _pulse.Stop();
        } else if (gameObject().activeInHierarchy()) {
            RestartPulse();
        }
    }
    transform().SetLocalScale({1, 1, 1});
}

void GradualAward::Today() {
    for (auto* look : notTodayLooks)
        if (look) look->SetActive(false);
    if (todayLook) todayLook->SetActive(true);
}

void GradualAward::OnEnable() {
    if (button) button->onClick.Add(this, &GradualAward::Tap);
    // Starts the pulse that State skipped while the tile was hidden. A claimed tile has `Active`
    // off and stays still.
    if (toDay && Active && Active->activeSelf()) RestartPulse();
}

void GradualAward::OnDisable() {
    // Keeps a tile that is enabled again from handling one tap twice.
    if (button) button->onClick.RemoveAll();
}

void GradualAward::Tap() {
    GradualAwardController::GetAwardAction(_index);
}

void GradualAward::RestartPulse() {
    // Two pulses at once would both write the scale.
    _pulse.Stop();
    _pulse = StartRoutine(Pulse());
}

engine::Routine GradualAward::Pulse() {
    while (true) {
        float t = 0;
        while (t < 1) {
            // Takes 34 frames each way; the cap makes the peak exactly 1.1, with 1.05 halfway.
            t = std::min(1.f, t + kPulseStep);
            float s = 1 + (kPulseScale - 1) * t;
            transform().SetLocalScale({s, s, 1});
            co_await engine::NextFrame{};
        }
        while (t > 0) {
            t = std::max(0.f, t - kPulseStep);
            float s = 1 + (kPulseScale - 1) * t;
            transform().SetLocalScale({s, s, 1});
            co_await engine::NextFrame{};
        }
        co_await engine::WaitRealtime{kPulsePause};
    }
}
