#pragma once
// CardNumber: one cell of a bingo card. Tapping it asks the round whether its
// number was drawn in this game (CheckDropListNumberEvent); only then does it
// hand the number to its card (SendCrossOutNumberAction), which crosses it
// out. Crossing out happens once: the button stops taking taps, the cross is
// shown and the announcer's CrossOutNumber becomes this number. `Position` is
// (row 1 … 5 from the top, column 1 … 5 from B). The card sets both actions.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Animation;
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Bingo {

class CardNumber : public engine::Component {
public:
    engine::Text* numberLabel = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* crossOutImage = nullptr;
    engine::Animation* crossOutAnimation = nullptr;
    engine::RectTransform* leftPartCross = nullptr;
    engine::RectTransform* rightPartCross = nullptr;

    std::function<void(engine::Vec2 position)> CheckCombinationAction;
    std::function<void(int number)> SendCrossOutNumberAction;

    engine::Vec2 Position{};
    bool CrossOutState = false;

    int Number() const { return number_; }
    // Writes the number to the label; 0 writes the empty text.
    void SetNumber(int number);

    void ButtonClick();
    void CrossOut();
    // Crossed out by the card: cross, animate, check the lines through this cell.
    void SuccesCrossout();
    void CrossOutAndSendToServer();
    void CrossOutNumberAndCheckCombinations() { CrossOutAndSendToServer(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    int number_ = 0;
};

}  // namespace Bingo
