/*
 * Writes balance and calorie events into two labels. Level-up money has no label code of its own:
 * it is raised again as BalanceChanging and arrives through BalanceChange.
 */
#include "bingo/View.hpp"

#include <string>

#include "app/AppHooks.hpp"
#include "bingo/Events.hpp"
#include "engine/ui/Text.hpp"

namespace Bingo {

void View::Start() {
    Events::BalanceChanging.Add(this, &View::BalanceChange);
    Events::CaloriesChanging.Add(this, &View::CaloriesChange);
    app::AppHooks::AddLevelUpMoney.Add(this, &View::ForwardLevelUpMoney);
}

void View::OnDisable() {
    Events::BalanceChanging.Remove(this, &View::BalanceChange);
    Events::CaloriesChanging.Remove(this, &View::CaloriesChange);
    app::AppHooks::AddLevelUpMoney.Remove(this, &View::ForwardLevelUpMoney);
}

void View::ForwardLevelUpMoney(int money) {
    Events::BalanceChanging(money);
}

// The value is shown as given; no sum is kept here.
void View::BalanceChange(int x) {
    if (BalanceLabel) BalanceLabel->text = std::to_string(x);
}

void View::CaloriesChange(int x) {
    if (CaloriesLabel) CaloriesLabel->text = std::to_string(x);
}

}  // namespace Bingo
