/*
 * Update moves the object from the point where the request found it, while the returned routine
 * only watches the flag that Update clears.
 */
#include "blackjack/Lerp.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Animation {

engine::Routine Lerp::StartLerping(engine::Vec3 end) {
    if (isLerping_) return Ignored();
    isLerping_ = true;
    start_ = transform().position();
    end_ = end;
    startTime_ = engine::Time::GameTime();
    return WaitForArrival(engine::Ref<Lerp>(this));
}

void Lerp::Update() {
    if (!isLerping_) return;
    double elapsed = engine::Time::GameTime() - startTime_;
    // With a duration of 2 and 0.5 seconds elapsed the fraction is 0.25; a duration of 0 or less
    // arrives at the next update.
    float fraction =
        TimeTakenDuringLerp > 0 ? static_cast<float>(elapsed / TimeTakenDuringLerp) : 1.f;
    if (fraction >= 1) {
        transform().SetPosition(end_);
        isLerping_ = false;
        return;
    }
    transform().SetPosition(engine::Vec3::Lerp(start_, end_, fraction));
}

engine::Routine Lerp::WaitForArrival(engine::Ref<Lerp> lerp) {
    while (lerp && lerp->isLerping()) co_await engine::NextFrame();
}

engine::Routine Lerp::Ignored() {
    co_return;
}

}  // namespace Animation
