#pragma once
// SizeController: poses the character's body at the body-size step. The
// body carries a growth clip from the thinnest body (time 0) to the largest
// (its end) with a call of Stop at each of its 20 step marks. The pose jumps to
// a step at once (SetFatImmediately: time = length × Fat / 20, speed 0) or
// walks there one step at a time: each physics step it checks whether Fat
// moved, and Stop, at every mark the clip passes, moves FatCount one step
// towards the target (speed −1 shrinking, +1 growing) or holds (speed 0).
// Steps above 20 stay at the largest pose ("MaxWeight").
//
// While enabled it adds its SetFatImmediately to the static
// SetFatImmediatelyAction, which the app calls after login.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Animation;
}

class SizeController : public engine::Component {
public:
    static inline engine::Event<> SetFatImmediatelyAction;

    engine::Animation* anim = nullptr;  // scene data
    std::string clipName;               // taken from the player's clip when enabled
    int FatCount = 0;
    int FatStarting = 0;

    void SetFatImmediately();
    void Stop();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool started_ = false;

    static inline engine::StaticReset reset_{[] { SetFatImmediatelyAction.Clear(); }};
};
