/*
 * Shows a dialog and wires its three buttons afresh on each showing, so the actions always belong
 * to the latest call. A click hides both panel objects again.
 */
#include "bingo/QuitMessage.hpp"

#include "app/MusicController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace Bingo {

void QuitMessage::ShowMessage(std::function<void()> moveToMainmenuAction,
                              std::function<void()> restartAction,
                              std::function<void()> continueAction) {
    if (MessageHolder) MessageHolder->SetActive(true);
    if (Message) Message->SetActive(true);
    auto bind = [this](engine::Button* button, std::function<void()> action) {
        if (!button) return;
        // Without this, the actions of an earlier showing would run again beside the new ones.
        button->onClick.RemoveAll();
        // An empty action is left out because calling an empty std::function throws; the button
        // still closes the dialog.
        if (action) button->onClick.Add(std::move(action));
        button->onClick.Add([this] { CloseWindow(); });
        button->onClick.Add([this] {
            if (auto* music = app::MusicController::instance)
                music->PlayOn(_audio, music->btnPress);
        });
    };
    bind(CloseButton, std::move(continueAction));
    bind(RestartButton, std::move(restartAction));
    bind(MoveToMainMenuButton, std::move(moveToMainmenuAction));
    if (auto* music = app::MusicController::instance) music->PlayOn(_audio, music->Alert);
}

void QuitMessage::CloseWindow() {
    if (MessageHolder) MessageHolder->SetActive(false);
    if (Message) Message->SetActive(false);
}

}  // namespace Bingo
