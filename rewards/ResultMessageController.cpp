/*
 * Fills and shows one shared window in either of two forms, wiring the visible form's buttons
 * afresh at each showing. Every button then leads back through CloseWindow, which hides the same
 * MessageHolder that ShowMessage reveals.
 */
#include "rewards/ResultMessageController.hpp"

#include "app/MusicController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

void ResultMessageController::ShowMessage(bool WinMessageType, const std::string& messageHeaderText,
                                          const std::string& moneyWin,
                                          const std::string& caloriesWin,
                                          std::function<void()> trueAction,
                                          std::function<void()> falseAction) {
    if (oneButtonGroup) oneButtonGroup->SetActive(WinMessageType);
    if (twoButtonGroup) twoButtonGroup->SetActive(!WinMessageType);
    for (auto* celebration : CongratBackGround)
        if (celebration) celebration->SetActive(WinMessageType);
    if (MessageHeader) MessageHeader->text = messageHeaderText;
    if (MessageText) MessageText->text = kAwardText;
    if (MoneyText) MoneyText->text = moneyWin;
    if (CaloriesText) CaloriesText->text = caloriesWin;
    // Only the form being shown is rebound; the other form's buttons keep their earlier handlers
    // until its next showing.
    if (WinMessageType) {
        Bind(SingleButton, std::move(trueAction));
    } else {
        Bind(YesButton, std::move(trueAction));
        Bind(NoButton, std::move(falseAction));
    }
    // Revealed after the texts and buttons are set, so the window never appears with the previous
    // result.
    if (MessageHolder) MessageHolder->SetActive(true);
    if (auto* music = app::MusicController::instance) music->PlayOn(audioSource, music->BingoWin);
}

void ResultMessageController::Bind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Without this, the action of an earlier showing would run again beside the new one.
    button->onClick.RemoveAll();
    button->onClick.Add([this, action = std::move(action)] {
        // The action runs before CloseWindow, so the window ends hidden even if the action showed
        // something in it.
        if (action) action();
        CloseWindow();
        if (auto* music = app::MusicController::instance)
            music->PlayOn(audioSource, music->btnPress);
    });
}

void ResultMessageController::CloseWindow() {
    if (MessageHolder) MessageHolder->SetActive(false);
}

void ResultMessageController::ChangeCaloriesValue(const std::string& caloriesWin) {
    if (CaloriesText) CaloriesText->text = caloriesWin;
}
