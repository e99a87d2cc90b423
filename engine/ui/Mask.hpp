#pragma once
// Mask: clips its descendants to its own rectangle, both when drawn (the
// renderer clips) and when hit-tested (a point outside the mask hits nothing
// below it). showMaskGraphic false hides the mask's own Graphic while still
// clipping.
#include "engine/core/GameObject.hpp"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
