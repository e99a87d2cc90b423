/*
 * Maps TextAnchor to fractions by enum order: MiddleRight, 5, gives {1, 0.5}.
 */
#include "engine/ui/Text.hpp"

namespace engine {

Vec2 AnchorFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    return {(index % 3) * 0.5f, 1 - (index / 3) * 0.5f};
}

}  // namespace engine
