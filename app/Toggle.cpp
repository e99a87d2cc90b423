/*
 * Binds each button's click to its own action list, skipping an unset button.
 */
#include "app/Toggle.hpp"

#include "engine/ui/Button.hpp"

namespace Project::Audio {

void Toggle::Start() {
    if (onButton) onButton->onClick.Add(this, &Toggle::RunOn);
    if (offButton) offButton->onClick.Add(this, &Toggle::RunOff);
}

}  // namespace Project::Audio
