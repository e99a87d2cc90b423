#pragma once
// Lerp: straight-line motion of one object (a card) to a point, paced by game
// time. StartLerping returns a routine that ends when the object arrives, so
// a caller may await the move or let it run on its own. While a move runs,
// another request is ignored and its routine ends at once. The move runs in
// this component's Update and stops with its object.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace Animation {

class Lerp : public engine::Component {
public:
    float TimeTakenDuringLerp = 1;  // seconds

    engine::Routine StartLerping(engine::Vec3 end);  // world position
    bool isLerping() const { return isLerping_; }

    void Update() override;

private:
    static engine::Routine WaitForArrival(engine::Ref<Lerp> lerp);
    static engine::Routine Ignored();

    bool isLerping_ = false;
    engine::Vec3 start_{};
    engine::Vec3 end_{};
    double startTime_ = 0;
};

}  // namespace Animation
