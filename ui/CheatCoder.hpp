#pragma once
// CheatCoder: watches a code of direction keys entered through its four
// buttons (KeyUp, KeyDown, KeyLeft, KeyRight). Each key is compared with the
// code position by position; a wrong key clears what was entered (it does not
// count as the first key of a new try). When the whole code has been entered
// it runs `onCheatCodeActivated` and starts over. The code is scene data; an
// empty code never fires.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Project::Utilities {

enum class DirectionKey { Up = 0, Down = 1, Left = 2, Right = 3 };

class CheatCoder : public engine::Component {
public:
    std::vector<DirectionKey> keys;
    std::vector<DirectionKey> enteredKeys;
    engine::ActionList onCheatCodeActivated;

    void KeyUp() { SetKey(DirectionKey::Up); }
    void KeyDown() { SetKey(DirectionKey::Down); }
    void KeyLeft() { SetKey(DirectionKey::Left); }
    void KeyRight() { SetKey(DirectionKey::Right); }
    void SetKey(DirectionKey key);
};

}  // namespace Project::Utilities
