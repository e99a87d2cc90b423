#pragma once
// NumbersView: the 75-number board. A drawn number lights its label in its
// column's colour (B I N G O: numberColors[0 … 4]); a cleared game turns every
// label back to the default colour. It answers the column-colour lookup
// GetColorByNumber for the pan's splashes. Subscriptions are made when it
// starts and removed when it is disabled.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace Bingo {

class NumbersView : public engine::Component {
public:
    static inline engine::Func<engine::Color(int number)> GetColorByNumber;

    // Scene data.
    engine::Transform* numberHolder = nullptr;
    std::function<engine::Text&(engine::Transform& parent, int number)> labelTemplate;
    std::vector<engine::Text*> numbersLabels;  // label i - 1 shows number i
    engine::Color defaultColor = engine::Color::White();
    std::vector<engine::Color> numberColors;  // B, I, N, G, O

    void ActiveNumberByIndex(int i);
    engine::Color ActiveNumberByIndexWithColorReturn(int i);
    void ResetColor(engine::Text& text);
    void ResetAllColors();
    void InitPanel();
    engine::Color ColorOf(int number);

    void Start() override;
    void OnDisable() override;

private:
    static inline engine::StaticReset reset_{[] { GetColorByNumber.Clear(); }};
};

}  // namespace Bingo
