/*
 * Hides a set of pictures on enabling, shows them on a message and tints them, skipping null
 * entries.
 */
#include "bingo/Pan_SplashController.hpp"

#include "engine/ui/Image.hpp"

namespace Bingo {

void Pan_SplashController::Awake() {
    RegisterMessage("ShowImages", [this] { ShowImages(); });
}

void Pan_SplashController::OnEnable() {
    for (auto* image : Images)
        if (image) image->SetEnabled(false);
}

void Pan_SplashController::ShowImages() {
    for (auto* image : Images)
        if (image) image->SetEnabled(true);
}

// This leaves visibility alone, so hidden pictures can be tinted before they show.
void Pan_SplashController::ChangeColor(engine::Color color) {
    for (auto* image : Images)
        if (image) image->color = color;
}

}  // namespace Bingo
