#pragma once
// MainScreenManager: the hub after login. It shows the player's name, coins
// and calories from the session client's user record, opens the three games
// through the scene loader, and refuses the slot machine and bingo while the
// calorie balance is at its maximum (2000 kcal or more): a running training
// asks the player to finish it first (with the training timer and the
// watch-ads button), otherwise the player is sent to the gym. The roulette is
// never refused.
//
// When it starts it writes all three labels, binds the game buttons, starts
// its watcher and adds the click sound to every button of its scene. The
// watcher runs every frame while the screen lives: name and coins when the
// record's change counter moves, and the calorie gates. Every frame the
// calorie label takes a pending NewCaloriesValue into the record (showing the
// gym's hunger bubble for 4 seconds) and shows the balance. The gym and its
// training are reached through AppHooks, which stay empty until the
// gym exists. When disabled it removes the game buttons' click actions.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace app {

class MainScreenManager : public engine::Component {
public:
    static constexpr int kCaloriesMaximum = 2000;
    static constexpr double kHungerBubbleSeconds = 4;
    static constexpr const char* kFinishTrainingText = "You need to finish training first!";
    static constexpr const char* kGoToGymText =
        "You reached max of kcalories! Go to gym or try again later!";

    // Scene data.
    engine::Text* Login = nullptr;
    engine::Text* Score = nullptr;
    engine::Text* Kcal = nullptr;
    engine::Button* SlotMachineBttn = nullptr;
    engine::Button* RouletteBttn = nullptr;
    engine::Button* BingoBttn = nullptr;
    engine::Button* goToGymBttn = nullptr;
    engine::Button* goFromGymBttn = nullptr;
    engine::Animator* goToGymAnimator = nullptr;
    engine::AudioSource* _audio = nullptr;  // its own sound source; the object's when null

    int userInfoStatus = -1;
    std::string NewCaloriesValue;

    void GoToGym();
    void WatchAds();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Watcher();
    void ApplyGates(bool atMaximum);
    void OpenSlotMachine();
    void OpenRoulette();
    void OpenBingo();
    void SlotMachineGate();
    void BingoGate();
    void Gate(int kind);
    void PlayClick();
    void ShowHungerBubble();
};

}  // namespace app
