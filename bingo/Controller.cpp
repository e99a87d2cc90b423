/*
 * Runs a round from the first drawn number to the return to ticket selection. Drawn numbers
 * collect in ExistNumbersList, which answers the cards' taps and, set against BingoApi's
 * NumbersCount, tells how many balls are left. A round closes either through the countdown after
 * the last ball or at once through SocketCloseLevel; both set GameOver before they change the back
 * button. GameOver also decides whether the clean-up still has to send the statistics, so its
 * order relative to the other steps matters.
 */
#include "bingo/Controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppHooks.hpp"
#include "app/AppScenes.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "app/ScenesController.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/Events.hpp"
#include "bingo/NumbersView.hpp"
#include "bingo/Pan_SplashController.hpp"
#include "bingo/QuitMessage.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

using engine::Log;

namespace Bingo {

// Static, so it works without a controller instance and writes to whichever labels the static
// pointers hold. The calorie step is a whole-number division: price 50 gives x5.
void Controller::SetTicketPrice(int price) {
    _ticketPrice = price;
    CaloriesCoef = price / 10;
    if (SelectionTicketCost) SelectionTicketCost->text = std::to_string(price);
    if (SelectionCaloriesCoef) SelectionCaloriesCoef->text = "x" + std::to_string(CaloriesCoef);
}

// Keeps the static Calories and the instance's _calories equal, and passes the value on to the
// label and the hooks. Change the pan through here, or these drift apart.
void Controller::SetPan_calories(int value) {
    Calories = value;
    _calories = value;
    if (pan_calories_label) pan_calories_label->text = std::to_string(value);
    BingoHooks::ChangeCaloriesValue(value);
    app::AppHooks::SetFat(0);
}

// ---------------------------------------------------------------- lifecycle

void Controller::OnEnable() {
    Calories = 0;
    AddCaloriesSimpleAction.Add(this, &Controller::CaloriesAdd);
    NumberCount = 1;
    app::AppHooks::SetCanShowLvlUpMessage(true);
    SelectionTicketCost = Editor_SelectionTicketCost;
    SelectionCaloriesCoef = Editor_SelectionCaloriesCoef;
    // The price outlives the screen, so setting it to itself puts the kept price and its step on
    // the labels assigned just above.
    SetTicketPrice(TicketPrice());
    BackButtonToSelectionState.Add(this, &Controller::BackButtonController);
    // Raised only after subscribing, so this controller's own handler runs and the back button
    // starts out leading to the main screen.
    BackButtonToSelectionState(true);
    if (balanceLabel) balanceLabel->text = "1000";
    if (caloriesLabel) caloriesLabel->text = "1000";
    AddCaloriesAnimate.Add(this, &Controller::OnSplashAdd);
    AddCaloriesWithSplash.Add(this, &Controller::OnAmountSplashAdd);
}

void Controller::Start() {
    Events::ClearGameEvent.Add(this, &Controller::ClearNumbersList);
    Events::CheckDropListNumberEvent.Add(this, &Controller::CheckNumber);
    Events::AddNumberEvent.Add(this, &Controller::AddNumber);
    Events::CreateGameField.Add(this, &Controller::GameStarting);
    Events::GameOverEvent.Add(this, &Controller::SocketCloseLevel);
    // Only this screen's buttons: a handler left on a persistent button would
    // outlive the screen.
    clickSounds_.clear();
    if (auto* scene = gameObject().scene())
        for (auto* root : scene->GetRootGameObjects())
            for (auto* button : root->GetComponentsInChildren<engine::Button>(true)) {
                button->onClick.Add(this, &Controller::PlayButtonSound);
                // Remembered so that OnDisable removes the sound from exactly these buttons.
                clickSounds_.emplace_back(button);
            }
}

void Controller::OnDisable() {
    StopChangeTicketPrice();
    // Leaving in the middle of a game must not keep level-ups hidden elsewhere.
    app::AppHooks::SetCanShowLvlUpMessage(true);
    AddCaloriesSimpleAction.Remove(this, &Controller::CaloriesAdd);
    BackButtonToSelectionState.Remove(this, &Controller::BackButtonController);
    AddCaloriesAnimate.Remove(this, &Controller::OnSplashAdd);
    AddCaloriesWithSplash.Remove(this, &Controller::OnAmountSplashAdd);
    Events::ClearGameEvent.Remove(this, &Controller::ClearNumbersList);
    Events::CheckDropListNumberEvent.Remove(this, &Controller::CheckNumber);
    Events::AddNumberEvent.Remove(this, &Controller::AddNumber);
    Events::CreateGameField.Remove(this, &Controller::GameStarting);
    Events::GameOverEvent.Remove(this, &Controller::SocketCloseLevel);
    for (auto& button : clickSounds_)
        if (auto* b = button.Get()) b->onClick.Remove(this, &Controller::PlayButtonSound);
    clickSounds_.clear();
}

void Controller::OnApplicationPause(bool paused) {
    if (paused) {
        paused_ = true;
        TimeInPause = engine::Time::RealTime();
        Log::Info("User Paused Game");
        return;
    }
    // A resume with no pause before it is ignored, as TimeInPause would hold no matching start
    // time.
    if (!paused_) return;
    paused_ = false;
    // The small addition keeps a pause that rounding left just under a whole second, such as
    // 599.9999999, from losing that second.
    const long long seconds =
        static_cast<long long>(std::floor(engine::Time::RealTime() - TimeInPause + 1e-6));
    char length[64];
    // Hours, minutes and seconds of the pause itself: 3725 seconds are written as 1:02:05.
    std::snprintf(length, sizeof length, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    Log::Info(std::string("User Continue Game. Time Left: ") + length);
    // Whole seconds are compared, so 600 ends the game and 599 does not.
    if (static_cast<double>(seconds) / 60.0 >= kLongPauseMinutes) {
        SocketCloseLevel();
        // The lobby's game ends as it would by the bag, so served orders still pay.
        BingoHooks::GameOver();
    }
}

void Controller::OnApplicationQuit() {
    ClearGameDataAndEndGame();
}

// ---------------------------------------------------------------- price

void Controller::ChangeTicketPrice(bool toHigher) {
    // Stopping the earlier loop first keeps a single one changing the price. The loop has no end
    // of its own; StopChangeTicketPrice ends it.
    priceChange_.Stop();
    priceChange_ = StartRoutine(IE_ChangeTicketPrice(toHigher));
}

void Controller::StopChangeTicketPrice() {
    priceChange_.Stop();
}

engine::Routine Controller::IE_ChangeTicketPrice(bool toHigher) {
    double wait = 0.2;
    while (true) {
        if (toHigher) {
            int balance =
                app::JSonWorker::instance ? app::JSonWorker::instance->GetUserInfo().balance : 0;
            // The balance must cover the raised price, not the present one: at price 50 a balance
            // of 55 is refused because 60 is needed. Without a JSonWorker the balance counts as 0.
            if (balance < TicketPrice() + kPriceStep)
                ShowPopup(kNotEnoughMoney);
            else
                SetTicketPrice(TicketPrice() + kPriceStep);
        } else if (TicketPrice() - kPriceStep > 9) {
            SetTicketPrice(TicketPrice() - kPriceStep);
        } else {
            ShowPopup(kMinimumValue);
        }
        // The wait shrinks by 0.005 s a step and reaches 0.05 s after 30 steps; from then on the
        // clamp holds it there while the variable keeps falling.
        co_await engine::WaitRealtime{std::clamp(wait, 0.05, 1.0)};
        wait -= 0.005;
    }
}

void Controller::ShowPopup(const char* text) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ShowMessage(
            text, true, app::ExceptionsSystem::ExceptionType::No_Money);
}

void Controller::PlaySound(const char* which) {
    auto* music = app::MusicController::instance;
    if (!music) return;
    // Copied into a string because comparing the bare pointers would compare addresses, not text.
    // A name not listed here plays nothing.
    const std::string name = which;
    if (name == "btnPress") music->PlayOn(_audio, music->btnPress);
    if (name == "BingoTime") music->PlayOn(_audio, music->BingoTime);
    if (name == "FruitSplash") music->PlayOn(_audio, music->FruitSplash);
    if (name == "Alert") music->PlayOn(_audio, music->Alert);
}

void Controller::PlayButtonSound() {
    PlaySound("btnPress");
}

// ---------------------------------------------------------------- calories

void Controller::CaloriesAdd() {
    SetPan_calories(_calories + CaloriesCoef);
}

void Controller::CaloriesAddWithSplash(int number) {
    CaloriesAddWithSplash(CaloriesCoef, number);
}

// The calories count at once; the splash is only for show, and the number serves only to pick its
// colour.
void Controller::CaloriesAddWithSplash(int amount, int number) {
    SetPan_calories(_calories + amount);
    StartRoutine(IE_Splash(number));
}

engine::Routine Controller::IE_Splash(int number) {
    engine::Color color = NumbersView::GetColorByNumber(number);
    co_await engine::NextFrame{};
    if (!splashTemplate || !PanTranform) co_return;
    // Held by reference because the splash may be destroyed with its parent during the five-second
    // wait; Get then returns null and nothing is destroyed twice.
    engine::Ref<engine::GameObject> splash(&engine::Instantiate(splashTemplate, PanTranform));
    if (auto* controller = splash->GetComponent<Pan_SplashController>())
        controller->ChangeColor(color);
    // Activated after the colour is set, so the splash takes its colour before it is switched on
    // here.
    splash->SetActive(true);
    PlaySound("FruitSplash");
    co_await engine::NextFrame{};
    co_await engine::WaitRealtime{5};
    if (auto* object = splash.Get()) engine::Destroy(*object);
}

// ---------------------------------------------------------------- numbers

void Controller::GameStarting(const std::vector<Card>&) {
    // Level-up messages stay hidden during play; the end of the countdown or leaving the screen
    // lets them through again.
    app::AppHooks::SetCanShowLvlUpMessage(false);
}

void Controller::AddNumber(int number) {
    // Stored before the routine starts, since the routine works out the balls left from the list's
    // size. Repeats are not filtered: a number added twice would count as two balls.
    ExistNumbersList.push_back(number);
    StartRoutine(IE_Ball_Come_Delay(1));
}

bool Controller::CheckNumber(int number) {
    return std::find(ExistNumbersList.begin(), ExistNumbersList.end(), number) !=
           ExistNumbersList.end();
}

void Controller::ClearNumbersList() {
    if (auto* panel = BallsLeftPanel()) panel->SetActive(false);
    ExistNumbersList.clear();
}

engine::GameObject* Controller::BallsLeftPanel() const {
    return ballsLeftLabel ? ballsLeftLabel->gameObject().parent() : nullptr;
}

engine::Routine Controller::IE_Ball_Come_Delay(double delay) {
    // Without a positive NumbersCount there is no known end to count towards, so neither the panel
    // nor the countdown starts from here.
    if (!BingoApi::instance || BingoApi::instance->NumbersCount <= 0) co_return;
    co_await engine::WaitRealtime{delay};
    // Checked again because the instance may have gone during the wait.
    if (!BingoApi::instance) co_return;
    // With 30 numbers in the session and 21 drawn, 9 are left and the panel appears.
    const int left = BingoApi::instance->NumbersCount - static_cast<int>(ExistNumbersList.size());
    if (left <= 9) {
        auto* panel = BallsLeftPanel();
        // An active panel means the alert has already sounded, so it plays once as the panel opens
        // and not for each later ball.
        if (panel && !panel->activeSelf()) PlaySound("BingoTime");
        if (panel) panel->SetActive(true);
        if (ballsLeftLabel) ballsLeftLabel->text = std::to_string(left);
    }
    if (left == 0) {
        co_await engine::WaitRealtime{delay};
        // Numbers that arrive within the delay can bring several of these routines here with
        // nothing left; stopping the running countdown leaves only one.
        countdown_.Stop();
        LevelCloseTimer();
    }
}

void Controller::LevelCloseTimer() {
    countdown_.Stop();
    countdown_ = StartRoutine(IE_LevelCloseTimer());
}

engine::Routine Controller::IE_LevelCloseTimer() {
    // Started through BingoApi, so stopping countdown_ does not stop the sending.
    if (BingoApi::instance)
        BingoApi::instance->StartRoutine(BingoApi::instance->IE_SendBingoStatToServer());
    // Must come before BackButtonController(false), which would otherwise install the quit dialog
    // instead of the result window. It also keeps the later clean-up from sending the statistics
    // again.
    GameOver = true;
    BackButtonController(false);
    const double start = engine::Time::GameTime();
    if (auto* panel = BallsLeftPanel()) panel->SetActive(false);
    if (TimeLeftPanel) TimeLeftPanel->SetActive(true);
    while (true) {
        const double elapsed = engine::Time::GameTime() - start;
        if (elapsed >= LevelCloseTime) break;
        // The cast drops the fraction: with a close time of 10 the label starts at 10, shows 9
        // just after that, and reads 0 during the last second.
        if (LevelCloseTimerLabel)
            LevelCloseTimerLabel->text = std::to_string(static_cast<int>(LevelCloseTime - elapsed));
        co_await engine::NextFrame{};
    }
    app::AppHooks::SetCanShowLvlUpMessage(true);
    BackToSelection(kLevelComplete);
}

// ---------------------------------------------------------------- back, dialogs, results

void Controller::BackButtonController(bool state) {
    if (!BackButton) return;
    // Cleared first so that only one back action is in place at a time.
    BackButton->onClick.RemoveAll();
    if (state) {
        BackButton->onClick.Add(this, &Controller::BackToMainScreen);
    } else if (GameOver) {
        // The round is finished and awaits its result, so going back opens the result window early
        // instead of asking whether to quit.
        BackButton->onClick.Add([this] { BackToSelection(kLevelComplete); });
    } else {
        BackButton->onClick.Add([this] {
            if (!quitMessage) return;
            quitMessage->ShowMessage([this] { BackToMainScreen(); },
                                     [this] {
                                         ClearGameDataAndEndGameGoToSelection();
                                         BingoHooks::BackToLobby();
                                     },
                                     [this] { GameContinue(); });
        });
    }
}

void Controller::BackToSelection(const std::string& header) {
    BingoHooks::ShowResult(
        GameOver, header, WinMoney, _calories, [this] { ClearGameDataAndEndGameGoToSelection(); },
        [this] { GameContinue(); });
}

void Controller::SocketCloseLevel() {
    // The server's end, the bag and a long pause can all lead here, also after the countdown has
    // begun; only the first closing shows a result.
    if (GameOver) return;
    if (BingoApi::instance) BingoApi::instance->ForceFinishGame();
    GameOver = true;
    BackButtonController(true);
    // The null last argument means there is no continue action, unlike in BackToSelection.
    BingoHooks::ShowResult(
        true, kGameWasEnd, WinMoney, _calories, [this] { ClearGameDataAndEndGameGoToSelection(); },
        nullptr);
}

void Controller::GameContinue() {}

// Common clean-up for quitting, leaving for the main screen and returning to selection. Panels and
// controls are each checked for null, so it can run with parts of the scene data unset.
void Controller::ClearGameDataAndEndGame() {
    StopChangeTicketPrice();
    // A countdown left running would close the next game.
    countdown_.Stop();
    // A finished game was already reported by the countdown or closed through ForceFinishGame;
    // only one abandoned midway still needs its statistics sent.
    if (!GameOver && BingoApi::instance)
        BingoApi::instance->StartRoutine(BingoApi::instance->IE_SendBingoStatToServer());
    // Reaches this controller's ClearNumbersList as well, so the drawn numbers are dropped here
    // and no tap can match a number of the old round.
    Events::ClearGameEvent();
    if (gameOverObject) gameOverObject->SetActive(false);
    if (TimeLeftPanel) TimeLeftPanel->SetActive(false);
    if (auto* panel = BallsLeftPanel()) panel->SetActive(false);
}

void Controller::ClearGameDataAndEndGameGoToSelection() {
    // Runs before the resets below, while GameOver still tells whether this round has to be
    // reported.
    ClearGameDataAndEndGame();
    if (SelectWindow) SelectWindow->SetActive(true);
    BackButtonToSelectionState(true);
    BingoApi::Clicked = false;
    BingoApi::PreviewState = true;
    // Emptied through the setter so that the label and the hooks see the zero too.
    SetPan_calories(0);
    Calories = 0;
    WinMoney = 0;
}

void Controller::BackToMainScreen() {
    MoveToMainScene();
}

void Controller::MoveToMainScene() {
    // Cleared before the load, while this screen's handlers are still subscribed to
    // ClearGameEvent.
    ClearGameDataAndEndGame();
    LoadMainScene();
}

void Controller::LoadMainScene() {
    if (app::ScenesController::instance)
        app::ScenesController::instance->LoadScene(app::kMainScreen);
}

}  // namespace Bingo
