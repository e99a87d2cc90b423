#pragma once
// Bingo::Controller: the round controller of the bingo screen. It keeps the
// numbers drawn in this game (the card tap test), the ticket price and its
// calorie step (price / 10), and the calories in the pan; it runs the price
// buttons (press acts at once, holding repeats from every 0.2 s down to every
// 0.05 s), the back button, the quit dialog, the result windows, the closing
// countdown of a server session of known length and the pause rule (a pause
// of 10 minutes or more ends the running game with "Game Was End").
//
// Its statics keep their values across visits (the price, the cards of the
// next game); its callback lists are how cards, balls and the session client
// reach it. It subscribes when enabled and started and removes everything
// when disabled. The result window is reached through BingoHooks::ShowResult.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace Bingo {

class QuitMessage;

class Controller : public engine::Component {
public:
    static constexpr const char* kNotEnoughMoney = "Not enough money";
    static constexpr const char* kMinimumValue = "Minimum Value is 10";
    static constexpr const char* kLevelComplete = "Level Complete";
    static constexpr const char* kGameWasEnd = "Game Was End";
    static constexpr int kPriceStep = 10;
    static constexpr double kLongPauseMinutes = 10.0;

    static inline bool GameOver = true;
    static inline int CaloriesCoef = 1;
    static inline int NumberCount = 1;
    static inline int Calories = 0;
    static inline int WinMoney = 0;
    static inline engine::Event<bool> BackButtonToSelectionState;
    static inline engine::Event<int> AddCaloriesAnimate;
    static inline engine::Event<int, int> AddCaloriesWithSplash;
    static inline engine::Event<> AddCaloriesSimpleAction;
    static inline engine::Text* SelectionTicketCost = nullptr;
    static inline engine::Text* SelectionCaloriesCoef = nullptr;

    static int TicketPrice() { return _ticketPrice; }
    // Stores the price, sets the calorie step and shows both on the selection labels.
    static void SetTicketPrice(int price);

    // Scene data.
    engine::AudioSource* _audio = nullptr;
    float LevelCloseTime = 10;
    engine::GameObject* TimeLeftPanel = nullptr;
    engine::Text* LevelCloseTimerLabel = nullptr;
    engine::Text* pan_calories_label = nullptr;
    engine::Transform* PanTranform = nullptr;
    engine::Prefab splashTemplate;
    engine::GameObject* gameOverObject = nullptr;
    engine::Button* BackButton = nullptr;
    engine::GameObject* SelectWindow = nullptr;
    engine::Text* balanceLabel = nullptr;
    engine::Text* caloriesLabel = nullptr;
    engine::Text* ballsLeftLabel = nullptr;
    QuitMessage* quitMessage = nullptr;
    engine::Text* Editor_SelectionTicketCost = nullptr;
    engine::Text* Editor_SelectionCaloriesCoef = nullptr;

    std::vector<int> ExistNumbersList;
    double TimeInPause = 0;

    int Pan_calories() const { return _calories; }
    void SetPan_calories(int value);

    void ChangeTicketPrice(bool toHigher);
    void StopChangeTicketPrice();
    bool CheckNumber(int number);
    void AddNumber(int number);
    void CaloriesAdd();
    void CaloriesAddWithSplash(int number);
    void CaloriesAddWithSplash(int amount, int number);
    void GameStarting(const std::vector<Card>& cards);
    void ClearNumbersList();
    void ClearGameDataAndEndGame();
    void ClearGameDataAndEndGameGoToSelection();
    void BackButtonController(bool state);
    void BackToSelection(const std::string& header);
    void SocketCloseLevel();
    void GameContinue();
    void BackToMainScreen();
    void MoveToMainScene();
    void LoadMainScene();
    void LevelCloseTimer();

    // The balls-left panel (the label's parent).
    engine::GameObject* BallsLeftPanel() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static inline int _ticketPrice = 10;

    engine::Routine IE_ChangeTicketPrice(bool toHigher);
    engine::Routine IE_Ball_Come_Delay(double delay);
    engine::Routine IE_LevelCloseTimer();
    engine::Routine IE_Splash(int number);
    void ShowPopup(const char* text);
    void PlaySound(const char* which);
    void PlayButtonSound();
    void OnSplashAdd(int number) { CaloriesAddWithSplash(number); }
    void OnAmountSplashAdd(int amount, int number) { CaloriesAddWithSplash(amount, number); }
    void RemoveSubscriptions();

    int _calories = 0;
    engine::RoutineHandle priceChange_;
    engine::RoutineHandle countdown_;
    std::vector<engine::Ref<engine::Button>> clickSounds_;
    bool paused_ = false;

    static inline engine::StaticReset reset_{[] {
        GameOver = true;
        _ticketPrice = 10;
        CaloriesCoef = 1;
        NumberCount = 1;
        Calories = 0;
        WinMoney = 0;
        BackButtonToSelectionState.Clear();
        AddCaloriesAnimate.Clear();
        AddCaloriesWithSplash.Clear();
        AddCaloriesSimpleAction.Clear();
        SelectionTicketCost = nullptr;
        SelectionCaloriesCoef = nullptr;
    }};
};

}  // namespace Bingo
