#pragma once
// GymApi: the gym's server client and the owner of the training state. One
// lives on the main screen beside the gym panel (GymController); the panel,
// the scene loader and the hub reach it only through static hooks, filled
// when it starts and emptied when it is disabled.
//
// At start it loads the catalogue (sorted by level: entry i is button i,
// Gyms element i+1 and HungryPop element i+1; element 0 of both is the idle
// gym), then the player's gym state, then refreshes the buttons once the
// panel's hook is there. A training runs on the server's clock: the local
// countdown (Timer, once per frame) only shows it, and the elapsed time is
// read again at start-up and on resume; when the countdown passes below 0,
// or the space key goes down, the finish is sent, and its answer takes the
// burned calories off the player's balance. While a training runs, opening
// another scene than the roulette is refused with a popup.
//
// Every server routine sends, waits, and on a network failure hands a fresh
// copy of itself to the message window (ServerNotRespond). Each routine reads
// only its own request's answer. The update choice (UpdateTrain) is not
// built: it does nothing, and IE_UpdateTraining has no caller.
#include <optional>
#include <string>
#include <vector>

#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Gym.hpp"

namespace engine {
class AudioClip;
class GameObject;
class Text;
}  // namespace engine

class GymMessages;

class GymApi : public engine::Component {
public:
    static constexpr const char* kTrainFinishedText = "Train was finished.\nYour burn: ";
    static constexpr const char* kFinishTrainingFirstText = "You need to finish training first!";

    static inline GymApi* instance = nullptr;

    static inline engine::Hook<bool(int)> CheckEquipmentBuyed;
    static inline engine::Hook<bool(int)> BuyEquipment;
    static inline engine::Hook<bool(int)> CheckEquipmentLvlAvailabled;
    static inline engine::Hook<void(int)> StartTraining;
    static inline engine::Hook<void()> UpdateTrainingAction;
    static inline engine::Hook<bool(const std::string&)> CheckTrainingStatus;

    // Remaining time of the running training, ms. Every write refreshes the timer labels.
    static int Timer() { return _timer; }
    static void SetTimer(int ms);
    // "MM:SS" of a time span of `ms`: its minutes and seconds components (hours are not
    // shown); a negative span reads "00:00".
    static std::string FormatTime(int ms);

    // Scene data.
    GymMessages* gymMessages = nullptr;
    std::vector<engine::GameObject*> Gyms;
    std::vector<engine::GameObject*> HungryPop;
    engine::Text* timerLabel = nullptr;  // its parent is the timer panel
    engine::Text* timerLabelOnMessage = nullptr;

    // Runtime.
    std::optional<Equipmets> AllEquipmets;
    std::optional<UserInfoAndEquipments> UserEquipments;
    engine::GameObject* ActiveHungry = nullptr;
    int selectedEquipment = -1;
    std::string nextSceneName;

    bool CheckBuyed(int index) const;
    bool CheckLvlAvailabled(int index) const;
    bool TryBuy(int index);
    void TryStartTraining(int index);
    void Buy();
    void StartTrain();
    void FinishTrain();
    void FinishTrainAndChangeScene();
    void UpdateTrain();
    void CloseGymMessage();
    void LoadSceneAfterTraining();
    bool CheckTrainingState(const std::string& sceneName);
    int GetTrainIndexByName(const std::string& name) const;
    bool IsTraining() const;

    engine::Routine IE_GetEquipments();
    engine::Routine IE_GetUserEquipments();
    engine::Routine IE_BuyEquipment(int index);
    engine::Routine IE_StartTraining(int index);
    engine::Routine IE_GetTime();
    engine::Routine IE_UpdateTraining();
    engine::Routine IE_FinishTraining();
    engine::Routine IE_FinishTraining(std::string sceneName);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine IE_Clock();
    engine::Routine Finish(std::optional<std::string> sceneName);
    void RefreshTimerLabels();
    const Equipment* Entry(int index) const;
    void ShowGym(int element);
    void HideGyms();
    void ShowTimerPanel(bool shown);
    void RestartClock();
    void PlayMusic(bool training);
    void ShowText(const std::string& text);
    void ReportNotResponding(app::RetryRoutine retry);
    app::RetryRoutine RetryOf(std::string kind, std::function<engine::Routine(GymApi&)> make);
    void RegisterHooks();
    void RemoveHooks();

    engine::RoutineHandle clock_;
    bool hooked_ = false;

    static inline int _timer = 0;
    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        _timer = 0;
        CheckEquipmentBuyed.Reset();
        BuyEquipment.Reset();
        CheckEquipmentLvlAvailabled.Reset();
        StartTraining.Reset();
        UpdateTrainingAction.Reset();
        CheckTrainingStatus.Reset();
    }};
};
