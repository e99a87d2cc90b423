#pragma once
// Ease: the shapes a tween's progress can follow. EaseValue maps a linear
// progress t in 0..1 to the eased progress (0 at 0, 1 at 1; back and elastic
// overshoot in between). Formulas are the usual Penner curves.
#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom ease: linear progress 0..1 in, eased progress out.
using EaseFunction = std::function<float(float)>;

float EaseValue(Ease ease, float t);

}  // namespace engine
