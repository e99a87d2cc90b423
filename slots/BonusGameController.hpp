#pragma once
// BonusGameController: the flow of the bonus feeding game. It waits for the
// start control, tells the server the game starts, runs the timer for
// TimeOfBonusGame seconds while taps on the head send meals to the mouth,
// counts each meal that arrives while the game runs, then sends the score as
// the result, shows it on the result panel and leads back to the slot machine.
//
// Taps reach it through AddClick (raised by the head) and arrivals through
// Eat (raised by the meals, one handler: this controller); it adds its
// handlers when enabled and removes them when disabled, so a later visit
// never reaches a closed one. The start request retries through the message
// window until it gets an answer, and only an answer starts the game. The
// result is sent by a routine of its own that holds the score by value, so
// it and its retries finish even after the scene has closed.
//
// Scene data: every pointer below and the two settings, set by the builder.
#include <string>
#include <vector>

#include "app/RetryRoutine.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

class BonusGameFoodController;
class HeadControll;

class BonusGameController : public engine::Component {
public:
    static constexpr const char* kSlotMachineScene = "CasinoScreen";
    static constexpr const char* kStopBonusGame = "Stop bonus game";
    static constexpr int kClickSource = 2;  // audioSources entry of the click and the fanfare
    static constexpr float kLinesSpeed = -15;
    static constexpr float kCentralPartSpeed = 10;

    static inline engine::Event<> AddClick;
    static inline engine::Event<> Eat;  // one handler at a time

    std::vector<engine::AudioSource*> audioSources;
    engine::Transform* Lines = nullptr;
    engine::Transform* CentralPart = nullptr;
    float TimeOfBonusGame = 30;
    int PlayerResult = 0;
    bool GameEnd = true;
    engine::Text* PlayerResultLabel = nullptr;
    engine::Text* WinScoreLabel = nullptr;
    engine::GameObject* GameCanvas = nullptr;
    engine::GameObject* WinCanvas = nullptr;
    engine::Button* GoToMainGameButton = nullptr;
    engine::Button* StartButton = nullptr;
    engine::Slider* TimeSlider = nullptr;
    BonusGameFoodController* bonusGameFoodController = nullptr;
    HeadControll* headControll = nullptr;
    bool ServerEnabled = true;

    // Bound to the start control: asks the server once, then the game runs.
    void StartBonusGame();
    engine::Routine StartBonusGameRequest();
    engine::Routine BonusGame();
    // Posts Body{calories = score}; failures go to the message window with the same score.
    static engine::Routine SendBonusGameResult(int score);
    static std::string ResultBody(int score);
    void AddPointResult();
    void MoveToMouth();
    void GoToMainGame();
    void SetSoundVolume();
    // A server notice: "Stop bonus game" ends the game at its next frame.
    void BonusGameMessage(const std::string& notice);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    app::RetryRoutine RetryOfStart();
    static app::RetryRoutine RetryOfResult(int score);
    void PlayClick();
    void PlayOnClickSource(const engine::AudioClipPtr& clip);

    bool subscribed_ = false;
    bool starting_ = false;
    engine::HandlerKey volumeKey_{this, "SetSoundVolume"};

    static inline engine::StaticReset reset_{[] {
        AddClick.Clear();
        Eat.Clear();
    }};
};
