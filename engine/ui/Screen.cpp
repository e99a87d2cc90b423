/*
 * Stores the surface size, at least 1 x 1, before re-fitting the canvases, which read it; a reset
 * takes the same path.
 */
#include "engine/ui/Screen.hpp"

#include <algorithm>

#include "engine/core/Statics.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {
namespace {
StaticReset screenReset{[] { Screen::SetSize(540, 960); }};
}  // namespace

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Canvas::FitAll();
}

}  // namespace engine
