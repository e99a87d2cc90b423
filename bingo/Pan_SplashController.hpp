#pragma once
// Pan_SplashController: a splash over the pan, on the splash template. Enabled,
// it hides its pictures; its own animation shows them (the "ShowImages" clip
// event). ChangeColor gives every picture the colour of the ball's column.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Image;
}

namespace Bingo {

class Pan_SplashController : public engine::Component {
public:
    std::vector<engine::Image*> Images;

    void ChangeColor(engine::Color color);
    void ShowImages();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace Bingo
