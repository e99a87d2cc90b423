#pragma once
// AnimationLoop: the one handler on Runtime::updated that moves everything
// animated, in a fixed order each frame: tweens, then Animators, then clip
// players (Animation). Players join while enabled. The hook is added on first
// use and again if someone cleared the event, so it is never missing or doubled.
// Engine-internal: game code never calls it.
namespace engine {

class Animator;
class Animation;

class AnimationLoop {
public:
    static void EnsureHooked();
    static void Join(Animator& animator);
    static void Leave(Animator& animator);
    static void Join(Animation& animation);
    static void Leave(Animation& animation);
    static void Step();  // what the hook runs; callable by tools that drive frames by hand
};

}  // namespace engine
