#pragma once
// InputsSelecting: moves the dispatcher's selection with the "Submit" key
// (Return): in each frame in which it goes down, the selection moves to the
// nearest interactable Selectable to the right of the current one or, when
// there is none to the right, to the nearest one below. Nearest counts as the
// dispatcher's automatic navigation does: the candidate whose centre lies most
// squarely in that direction and closest (largest dot / squared distance).
// With nothing selected, or nothing in either direction, the selection stays.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Selectable;
}

namespace Project::Utilities {

class InputsSelecting : public engine::Component {
public:
    // The selectable in that screen direction from `from`, or nullptr.
    static engine::Selectable* FindSelectable(const engine::Selectable& from,
                                              engine::Vec2 direction);

    void Awake() override;
    void Update() override;
};

}  // namespace Project::Utilities
