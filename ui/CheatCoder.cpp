/*
 * Rechecks the entered keys from the start on each press, testing the length first so that an
 * empty code is never indexed.
 */
#include "ui/CheatCoder.hpp"

namespace Project::Utilities {

void CheatCoder::SetKey(DirectionKey key) {
    enteredKeys.push_back(key);
    for (size_t i = 0; i < enteredKeys.size(); ++i)
        if (i >= keys.size() || enteredKeys[i] != keys[i]) {
            enteredKeys.clear();
            return;
        }
    if (enteredKeys.size() == keys.size()) {
        onCheatCodeActivated.Invoke();
        enteredKeys.clear();
    }
}

}  // namespace Project::Utilities
