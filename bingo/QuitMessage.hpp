#pragma once
// QuitMessage: the bingo quit dialog, offered by the back button while a game
// runs. Each of its buttons runs its action (when given), closes the dialog
// and plays the button sound: close = continue, restart, main menu.
#include <functional>

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

namespace Bingo {

class QuitMessage : public engine::Component {
public:
    engine::GameObject* MessageHolder = nullptr;
    engine::GameObject* Message = nullptr;
    engine::Button* CloseButton = nullptr;
    engine::Button* RestartButton = nullptr;
    engine::Button* MoveToMainMenuButton = nullptr;
    engine::AudioSource* _audio = nullptr;

    void ShowMessage(std::function<void()> moveToMainmenuAction,
                     std::function<void()> restartAction, std::function<void()> continueAction);
    void CloseWindow();
};

}  // namespace Bingo
