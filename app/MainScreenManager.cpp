/*
 * Keeps the hub's labels in step with the JSonWorker user record and decides what a click on a
 * game does. Start fills the labels and binds the buttons; from then on Watcher swaps the slot
 * machine and bingo actions between opening a scene and a gate, while Update applies a pending
 * calorie text and redraws the calorie label. A gate asks AppHooks whether a training runs and
 * shows the matching ExceptionsSystem window, whose callback leads to WatchAds or GoToGym. The two
 * loops meet in caloriesBalance, which Update writes and Watcher reads.
 */
#include "app/MainScreenManager.hpp"

#include <charconv>
#include <string>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "app/ScenesController.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"

namespace app {

namespace {

using Kind = ExceptionsSystem::ExceptionType;

void Load(const char* scene) {
    if (ScenesController::instance) ScenesController::instance->LoadScene(scene);
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void MainScreenManager::Start() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    // With -1 any other counter value counts as a change, so the watcher then writes name and
    // coins on its first pass.
    userInfoStatus = -1;
    if (auto* worker = JSonWorker::instance) {
        const auto& user = worker->GetUserInfo();
        if (Login) Login->text = user.name;
        if (Score) Score->text = std::to_string(user.balance);
        if (Kcal) Kcal->text = std::to_string(user.caloriesBalance);
    }
    if (SlotMachineBttn) SlotMachineBttn->onClick.Add(this, &MainScreenManager::OpenSlotMachine);
    if (RouletteBttn) RouletteBttn->onClick.Add(this, &MainScreenManager::OpenRoulette);
    if (BingoBttn) BingoBttn->onClick.Add(this, &MainScreenManager::OpenBingo);
    StartRoutine(Watcher());
    // The buttons of this screen only: the persistent ones play their own sound.
    for (auto* button : engine::SimulatedInput::FindAllButtons())
        if (button->gameObject().scene() == gameObject().scene())
            button->onClick.Add(this, &MainScreenManager::PlayClick);
}

void MainScreenManager::OnDisable() {
    // RemoveAll covers whichever of game action and gate is bound at the moment, and takes the
    // click sound off these three buttons as well.
    for (auto* button : {SlotMachineBttn, RouletteBttn, BingoBttn})
        if (button) button->onClick.RemoveAll();
}

engine::Routine MainScreenManager::Watcher() {
    while (true) {
        if (auto* worker = JSonWorker::instance) {
            const auto& user = worker->GetUserInfo();
            if (worker->UserInfoStatus != userInfoStatus) {
                if (Login) Login->text = user.name;
                if (Score) Score->text = std::to_string(user.balance);
                userInfoStatus = worker->UserInfoStatus;
            }
            // Kept outside the counter check, so the gates follow the balance even when the
            // counter has not moved; 1999 opens the games, 2000 already gates them.
            ApplyGates(user.caloriesBalance >= kCaloriesMaximum);
        }
        co_await engine::NextFrame{};
    }
}

void MainScreenManager::ApplyGates(bool atMaximum) {
    // Only the game actions are replaced; the click sound stays on the buttons.
    if (SlotMachineBttn) {
        auto& clicks = SlotMachineBttn->onClick;
        // Both actions are removed before one is added, so running this every frame does not pile
        // up copies that would all fire on one click.
        clicks.Remove(this, &MainScreenManager::OpenSlotMachine);
        clicks.Remove(this, &MainScreenManager::SlotMachineGate);
        if (atMaximum)
            clicks.Add(this, &MainScreenManager::SlotMachineGate);
        else
            clicks.Add(this, &MainScreenManager::OpenSlotMachine);
    }
    if (BingoBttn) {
        auto& clicks = BingoBttn->onClick;
        clicks.Remove(this, &MainScreenManager::OpenBingo);
        clicks.Remove(this, &MainScreenManager::BingoGate);
        if (atMaximum)
            clicks.Add(this, &MainScreenManager::BingoGate);
        else
            clicks.Add(this, &MainScreenManager::OpenBingo);
    }
    if (!atMaximum) {
        if (SlotMachineBttn) SlotMachineBttn->interactable = true;
        if (BingoBttn) BingoBttn->interactable = true;
    }
}

void MainScreenManager::Update() {
    auto* worker = JSonWorker::instance;
    // Without a worker a pending value is kept for a later frame.
    if (!worker) return;
    if (!NewCaloriesValue.empty()) {
        int calories = 0;
        const char* begin = NewCaloriesValue.data();
        const char* end = begin + NewCaloriesValue.size();
        auto [stop, ec] = std::from_chars(begin, end, calories);
        // The whole text has to be one number in int range: "150" is taken, while "150kcal" stops
        // early and "99999999999" overflows, and both are rejected.
        if (ec == std::errc() && stop == end) {
            worker->EditUserInfo().caloriesBalance = calories;
            ShowHungerBubble();
        } else {
            engine::Log::Warning("Not a calorie value: " + NewCaloriesValue);
        }
        // Cleared on both paths, so a value is applied or reported once.
        NewCaloriesValue.clear();
    }
    if (Kcal) Kcal->text = std::to_string(worker->GetUserInfo().caloriesBalance);
}

void MainScreenManager::ShowHungerBubble() {
    engine::GameObject* bubble = AppHooks::ActiveHungry();
    // A bubble already on screen is left alone: a second value 2 seconds after the first starts no
    // new timer and does not extend the 4 seconds.
    if (!bubble || bubble->activeSelf()) return;
    bubble->SetActive(true);
    // Looked up again when the timer fires, because the bubble may have been destroyed in the
    // meantime.
    engine::Ref<engine::GameObject> shown(bubble);
    Invoke(
        [shown] {
            if (auto* object = shown.Get()) object->SetActive(false);
        },
        kHungerBubbleSeconds);
}

void MainScreenManager::OpenSlotMachine() {
    Load("CasinoScreen");
}

void MainScreenManager::OpenRoulette() {
    Load("RouletteScreen");
}

void MainScreenManager::OpenBingo() {
    Load("Bingo");
}

void MainScreenManager::SlotMachineGate() {
    Gate(static_cast<int>(Kind::SlotNotFinishTrain));
}

void MainScreenManager::BingoGate() {
    Gate(static_cast<int>(Kind::BingoNotFinishTrain));
}

// The given kind matters only while a training runs; otherwise both games show the same GoToGym
// message.
void MainScreenManager::Gate(int kind) {
    auto* window = ExceptionsSystem::instance;
    if (!window) return;
    // Captured in place of a bare this, so a callback that comes after the screen is gone finds
    // null and does nothing.
    engine::Ref<MainScreenManager> self(this);
    if (AppHooks::IsTrainingInProgress()) {
        window->ShowMessage(kFinishTrainingText, false, static_cast<Kind>(kind), nullptr, [self] {
            if (auto* screen = self.Get()) screen->WatchAds();
        });
    } else {
        window->ShowMessage(kGoToGymText, false, Kind::GoToGym, nullptr, [self] {
            if (auto* screen = self.Get()) screen->GoToGym();
        });
    }
}

void MainScreenManager::GoToGym() {
    // The way back is bound where the scene is built: that click swaps the two buttons again and
    // sets the "Back" trigger.
    SetActive(goToGymBttn, false);
    SetActive(goFromGymBttn, true);
    if (goToGymAnimator) goToGymAnimator->SetTrigger("Go");
    AppHooks::ChangeGymState(-1);
}

void MainScreenManager::WatchAds() {
    AppHooks::UpdateTrainingAction();
}

void MainScreenManager::PlayClick() {
    if (auto* music = MusicController::instance; music && _audio)
        music->PlayOn(_audio, music->btnPress);
}

}  // namespace app
