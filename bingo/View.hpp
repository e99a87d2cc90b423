#pragma once
// View: the bingo screen's balance and calorie labels. It writes the values
// of BalanceChanging and CaloriesChanging, and forwards the level-up money
// (AppHooks::AddLevelUpMoney) to BalanceChanging. Subscribed while started
// and enabled; removed when disabled.
#include "engine/core/Component.hpp"

namespace engine {
class Text;
}

namespace Bingo {

class View : public engine::Component {
public:
    engine::Text* BalanceLabel = nullptr;
    engine::Text* CaloriesLabel = nullptr;

    void BalanceChange(int x);
    void CaloriesChange(int x);

    void Start() override;
    void OnDisable() override;

private:
    void ForwardLevelUpMoney(int money);
};

}  // namespace Bingo
