#pragma once
// ResultMessageController: bingo's result window. ShowMessage(true, ...)
// opens the one-button form with the celebration objects, false the
// two-button form without them; both show the header, "Your Award:", the
// coins and the calories, and play the BingoWin sound. A button runs its
// action (when given), closes the window and plays the button sound.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

class ResultMessageController : public engine::Component {
public:
    static constexpr const char* kAwardText = "Your Award:";

    // Scene data.
    engine::Button* SingleButton = nullptr;
    engine::Button* YesButton = nullptr;
    engine::Button* NoButton = nullptr;
    engine::Text* MessageHeader = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Text* MoneyText = nullptr;
    engine::Text* CaloriesText = nullptr;
    engine::GameObject* MessageHolder = nullptr;
    engine::GameObject* oneButtonGroup = nullptr;
    engine::GameObject* twoButtonGroup = nullptr;
    std::vector<engine::GameObject*> CongratBackGround;
    engine::AudioSource* audioSource = nullptr;

    void ShowMessage(bool WinMessageType, const std::string& messageHeaderText,
                     const std::string& moneyWin, const std::string& caloriesWin,
                     std::function<void()> trueAction = {}, std::function<void()> falseAction = {});
    void CloseWindow();
    void ChangeCaloriesValue(const std::string& caloriesWin);

private:
    void Bind(engine::Button* button, std::function<void()> action);
};
