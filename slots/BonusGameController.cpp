/*
 * Runs a timed bonus round in which each meal eaten scores a point. The start button sends a
 * request, the answer starts the BonusGame routine, and that routine ends the round and posts the
 * score; with ServerEnabled off, both requests are skipped. GameEnd and starting_ decide whether a
 * round may start and whether points count. Failed requests are handed to ExceptionsSystem
 * together with a routine that repeats them.
 */
#include "slots/BonusGameController.hpp"

#include <memory>
#include <utility>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/MusicController.hpp"
#include "app/Records.hpp"
#include "app/ScenesController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "slots/BonusGameFoodController.hpp"
#include "slots/HeadControll.hpp"
#include "wire/Bonus.hpp"

using engine::Log;
using engine::WebRequest;

namespace {

// Without an ExceptionsSystem the retry is dropped and only the log tells of the failure.
void ReportNotResponding(app::RetryRoutine retry) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ServerNotRespond(std::move(retry));
    else
        Log::Error("No_Server_Connection");
}

}  // namespace

// GameEnd is true while no round runs, which StartBonusGame requires. The subscribed_ flag keeps a
// repeated enable from adding the handlers twice.
void BonusGameController::OnEnable() {
    PlayerResult = 0;
    GameEnd = true;
    starting_ = false;
    if (!subscribed_) {
        subscribed_ = true;
        if (GoToMainGameButton) {
            GoToMainGameButton->onClick.Add(this, &BonusGameController::GoToMainGame);
            GoToMainGameButton->onClick.Add(this, &BonusGameController::PlayClick);
        }
        AddClick.Add(this, &BonusGameController::MoveToMouth);
        Eat.Clear();
        Eat.Add(this, &BonusGameController::AddPointResult);
        // Added under a key, since a lambda cannot be named again for removal; OnDisable removes
        // it by the same key.
        app::AppHooks::SoundVolumeChangesAction.Add(volumeKey_,
                                                    [this](float) { SetSoundVolume(); });
    }
    // The slider's range is the round's length, so BonusGame can set the elapsed time on it
    // unscaled.
    if (TimeSlider) TimeSlider->maxValue = TimeOfBonusGame;
    SetSoundVolume();
}

void BonusGameController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (GoToMainGameButton) {
        GoToMainGameButton->onClick.Remove(this, &BonusGameController::GoToMainGame);
        GoToMainGameButton->onClick.Remove(this, &BonusGameController::PlayClick);
    }
    AddClick.Remove(this, &BonusGameController::MoveToMouth);
    Eat.Remove(this, &BonusGameController::AddPointResult);
    app::AppHooks::SoundVolumeChangesAction.Remove(volumeKey_);
}

// Scaling by the frame time keeps the rotation speed independent of the frame rate.
void BonusGameController::Update() {
    float dt = engine::Time::DeltaTime();
    if (Lines) Lines->SetLocalRotation(Lines->localRotation() + kLinesSpeed * dt);
    if (CentralPart)
        CentralPart->SetLocalRotation(CentralPart->localRotation() + kCentralPartSpeed * dt);
}

void BonusGameController::StartBonusGame() {
    // One game per visit: a second press while the start waits or the game runs does nothing.
    if (starting_ || !GameEnd) return;
    // Stays set until BonusGame has cleared GameEnd, so a second press is blocked throughout.
    // After a network error it remains set and the button hidden, so the round then starts through
    // the retry.
    starting_ = true;
    if (StartButton) StartButton->gameObject().SetActive(false);
    StartRoutine(StartBonusGameRequest());
}

// Holds a reference that can be checked, as the controller may be gone by the time the retry runs;
// the routine is then empty.
app::RetryRoutine BonusGameController::RetryOfStart() {
    engine::Ref<BonusGameController> self(this);
    return {"StartBonusGameRequest", [self]() -> engine::Routine {
                if (auto* controller = self.Get()) return controller->StartBonusGameRequest();
                return {};
            }};
}

engine::Routine BonusGameController::StartBonusGameRequest() {
    engine::Ref<BonusGameController> self(this);
    if (!ServerEnabled) {
        StartRoutine(BonusGame());
        co_return;
    }
    auto request = app::ServerRequest::Awaited(
        WebRequest::Put(app::ServerRequest::UrlWithPort(wire::kBonus), "123"),
        {{"Authorization", app::ServerRequest::Authorization()}});
    co_await request.Send();
    // The object may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;
    // Only a network error holds the round back; any other answer starts it.
    if (app::ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(RetryOfStart());
        co_return;
    }
    StartRoutine(BonusGame());
    Log::Info(app::ForLog(request.Text()));
    Log::Info("StartBonusGameRequest");
}

// The round ends when its time is up or when BonusGameMessage sets GameEnd, and both ways run the
// same closing steps once.
engine::Routine BonusGameController::BonusGame() {
    if (bonusGameFoodController) bonusGameFoodController->Init();
    const double start = engine::Time::GameTime();
    GameEnd = false;
    starting_ = false;
    while (!GameEnd) {
        double elapsed = engine::Time::GameTime() - start;
        if (elapsed >= TimeOfBonusGame) break;
        if (TimeSlider) TimeSlider->SetValue(static_cast<float>(elapsed));
        co_await engine::NextFrame{};
    }
    // Still false when time ran out. Setting it before the score is sent stops AddPointResult, so
    // the count shown stays the one posted.
    GameEnd = true;
    // Started through the engine and not as this object's routine, with the score passed by value,
    // so it needs nothing from the controller while it waits.
    if (ServerEnabled) engine::StartRoutine(SendBonusGameResult(PlayerResult));
    if (bonusGameFoodController) bonusGameFoodController->ResetMeals();
    if (GameCanvas) GameCanvas->SetActive(false);
    if (WinScoreLabel && PlayerResultLabel) WinScoreLabel->text = PlayerResultLabel->text;
    if (auto* music = app::MusicController::instance) PlayOnClickSource(music->BingoWin);
    if (WinCanvas) WinCanvas->SetActive(true);
}

std::string BonusGameController::ResultBody(int score) {
    return engine::json::Write(Bonus::Body{score});
}

// Captures the score alone, so a repeat sends the same number even after OnEnable has set
// PlayerResult back to 0.
app::RetryRoutine BonusGameController::RetryOfResult(int score) {
    return {"SendBonusGameResult", [score] { return SendBonusGameResult(score); }};
}

engine::Routine BonusGameController::SendBonusGameResult(int score) {
    auto request = app::ServerRequest::Awaited(
        WebRequest::Post(app::ServerRequest::UrlWithPort(wire::kBonus), ResultBody(score)),
        {{"Authorization", app::ServerRequest::Authorization()},
         {"Content-Type", "application/json"}});
    co_await request.Send();
    // Stricter than the start request: anything but Success is reported and can be retried.
    if (request.Result() != engine::WebResult::Success) {
        Log::Error(request.Error());
        ReportNotResponding(RetryOfResult(score));
        co_return;
    }
    Log::Info("SendBonusGameResult: " + std::to_string(score));
}

void BonusGameController::AddPointResult() {
    // Meals that arrive outside a round do not count.
    if (GameEnd) return;
    PlayerResult += 1;
    if (PlayerResultLabel) PlayerResultLabel->text = std::to_string(PlayerResult);
}

void BonusGameController::MoveToMouth() {
    if (bonusGameFoodController) bonusGameFoodController->MealGoToMouth();
}

void BonusGameController::GoToMainGame() {
    if (app::ScenesController::instance)
        app::ScenesController::instance->LoadScene(kSlotMachineScene);
}

void BonusGameController::PlayClick() {
    if (auto* music = app::MusicController::instance) PlayOnClickSource(music->btnPress);
}

void BonusGameController::PlayOnClickSource(const engine::AudioClipPtr& clip) {
    auto* music = app::MusicController::instance;
    // The size is checked before the index, so a scene with fewer sources stays silent.
    if (!music || audioSources.size() <= kClickSource || !audioSources[kClickSource]) return;
    music->PlayOn(audioSources[kClickSource], clip);
}

void BonusGameController::SetSoundVolume() {
    auto* music = app::MusicController::instance;
    if (!music) return;
    for (auto* source : audioSources)
        if (source) source->SetVolume(music->SoundVolume());
    if (headControll && headControll->audioSource)
        headControll->audioSource->SetVolume(music->SoundVolume());
}

// Only raises the flag: points stop at once, and BonusGame's loop closes the round when it next
// resumes.
void BonusGameController::BonusGameMessage(const std::string& notice) {
    Log::Info(notice);
    if (notice == kStopBonusGame) GameEnd = true;
}
