/*
 * Keeps the daily wheel button in step with the user record and, while no spin is due, with a
 * countdown fed by the server. SwitchButton applies a state to the button, the label and
 * buttonState; turning it off also requests the elapsed time. A readable answer sets timeLeft and
 * timeStart and starts Countdown, which then runs once per frame, asks again after expiry and
 * applies any later change of buttonState. The _asking flag, shared by AskTime and the request
 * routine, keeps those repeated calls from overlapping.
 */
#include "rewards/CheckRewardOnStartput.hpp"

#include <string>

#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/GetRewardTest.hpp"
#include "rewards/RewardsRecords.hpp"
#include "rewards/WheelController.hpp"

using app::ServerRequest;
using engine::Log;

void CheckRewardOnStartput::Awake() {
    popupStatic = popup;
}

void CheckRewardOnStartput::OnDestroy() {
    // Clears the shared pointer only if it still holds this component's popup, so a successor that
    // has already registered its own keeps it.
    if (popupStatic == popup) popupStatic = nullptr;
}

void CheckRewardOnStartput::Start() {
    _subscribed = true;
    WheelController::Close.Add(this, &CheckRewardOnStartput::CloseDailySpin);
    GetRewardTest::SwitchButton_Action = [this](bool value) { SwitchButton(value); };
    // With no JSonWorker the spin counts as unavailable, so the button starts off and the server
    // is asked.
    bool available =
        app::JSonWorker::instance && app::JSonWorker::instance->GetUserInfo().dailySpinAvailable;
    SwitchButton(available);
}

void CheckRewardOnStartput::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    WheelController::Close.Remove(this, &CheckRewardOnStartput::CloseDailySpin);
    GetRewardTest::SwitchButton_Action.Reset();
}

void CheckRewardOnStartput::SwitchButton(bool value) {
    // Stored along with the button's own flag because Countdown compares the two and would
    // otherwise switch the button back.
    buttonState = value;
    if (button) button->interactable = value;
    if (timeToSpinLabel) {
        timeToSpinLabel->gameObject().SetActive(!value);
        if (auto* panel = timeToSpinLabel->gameObject().parent()) panel->SetActive(!value);
    }
    if (!value) {
        AskTime();
    } else if (auto* worker = app::JSonWorker::instance) {
        worker->EditUserInfo().dailySpinAvailable = true;
    }
}

void CheckRewardOnStartput::CheckDailySpin() {
    auto* worker = app::JSonWorker::instance;
    if (popupStatic && worker && worker->GetUserInfo().dailySpinAvailable)
        popupStatic->SetActive(true);
}

void CheckRewardOnStartput::CloseDailySpin() {
    // Hiding the panel also unsubscribes the reward window from this raise, so the
    // switch to the countdown it would make is made here.
    if (FortunePanel) FortunePanel->SetActive(false);
    SwitchButton(false);
}

void CheckRewardOnStartput::OnDailySpin(const std::string& notice) {
    if (notice.find(kDailySpinNotice) == std::string::npos) return;
    Log::Info("Daily Spin");
    // Only the wish is recorded here; a running Countdown sees that the button differs and calls
    // SwitchButton(true), which also updates the user record.
    buttonState = true;
}

void CheckRewardOnStartput::AskTime() {
    if (_asking) return;
    StartRoutine(GetTimeForDailySpin());
}

engine::Routine CheckRewardOnStartput::GetTimeForDailySpin() {
    // The component may be destroyed while the request is awaited, so self is tested before any
    // member is touched again.
    engine::Ref<CheckRewardOnStartput> self(this);
    _asking = true;
    while (true) {
        auto request = ServerRequest::Awaited(
            engine::WebRequest::Get(ServerRequest::UrlWithPort(wire::kDailyTime)),
            {{"Authorization", ServerRequest::Authorization()}});
        co_await request.Send();
        if (!self) co_return;
        if (ServerRequest::IsNetworkError(request)) {
            // Released before the retry is offered, since AskTime would otherwise refuse every
            // later request.
            _asking = false;
            if (auto* window = app::ExceptionsSystem::instance)
                window->ServerNotRespond({"GetTimeForDailySpin", [self]() -> engine::Routine {
                                              if (auto* b = self.Get())
                                                  return b->GetTimeForDailySpin();
                                              return {};
                                          }});
            co_return;
        }
        Log::Info("Seconds spend from last daily spin: " + request.Text());
        // An empty body repeats the request with _asking still set, so no second one can start
        // meanwhile.
        if (request.Text().empty()) continue;
        auto seconds = Rewards::ReadWholeNumber(request.Text());
        _asking = false;
        if (!seconds) {
            Log::Error("Can't read the seconds since the last daily spin: " +
                       app::ForLog(request.Text()));
            co_return;
        }
        timeLeft = Rewards::SecondsLeft(kDaySeconds, *seconds);
        timeStart = engine::Time::GameTime();
        // A full day since the last spin is the server saying a spin is due.
        if (timeLeft <= 0) {
            buttonState = true;
            if (auto* worker = app::JSonWorker::instance)
                worker->EditUserInfo().dailySpinAvailable = true;
        }
        ShowTimeLeft();
        // Two countdowns would both decrement the same timeLeft, so the earlier one stops first.
        _countdown.Stop();
        _countdown = StartRoutine(Countdown());
        co_return;
    }
}

void CheckRewardOnStartput::ShowTimeLeft() {
    if (timeToSpinLabel) timeToSpinLabel->text = Rewards::FormatTimeSpan(timeLeft);
}

engine::Routine CheckRewardOnStartput::Countdown() {
    while (true) {
        if (engine::Time::GameTime() - timeStart > 1) {
            timeLeft -= 1;
            // Advancing by one second rather than to the current time keeps the fraction: from 10,
            // a frame at 11.3 sets 11, and the next tick falls just after 12. A long frame is
            // caught up one second per frame.
            timeStart += 1;
        }
        if (auto* worker = app::JSonWorker::instance) {
            auto* window = app::ExceptionsSystem::instance;
            bool popupShowing = window && window->PopusIsActive();
            // Zero stays on show for a second before the server is asked. An open message window
            // holds the request back, so a network failure isn't retried every frame behind it.
            if (timeLeft < 0 && !worker->GetUserInfo().dailySpinAvailable && !popupShowing) {
                if (!_asking) Log::Info("Here");
                AskTime();
            } else if (button && button->interactable != buttonState) {
                SwitchButton(buttonState);
            }
        }
        ShowTimeLeft();
        co_await engine::NextFrame{};
    }
}
