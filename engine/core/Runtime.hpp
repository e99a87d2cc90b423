#pragma once
// Runtime: the frame loop. One call of Frame() is one frame, in this order:
//   1. Time::BeginFrame (reads the clock)
//   2. frameStarted          (platform input, network pump)
//   3. pending scene loads and unloads
//   4. fixed steps: FixedUpdate pass, then fixedStepped (physics), per step
//   5. Start for components not yet started, then the Update pass
//   6. routine pass and due delayed calls (Invoke)
//   7. updated               (tweens, animators)
//   8. LateUpdate pass
//   9. frameRendering        (the renderer draws)
//  10. end-of-frame routines
//  11. deferred destruction
// Components made or activated during a pass get Start and Update next frame.
// Everything here runs on the frame-loop thread.
#include "engine/core/Event.hpp"

namespace engine {

class Runtime {
public:
    static void Frame();
    // Destroys every scene and object, stops routines and delayed calls, and
    // runs the static-reset list: a fresh process, for tests and restarts.
    static void Reset();

    static inline Event<> frameStarted;
    static inline Event<> fixedStepped;
    static inline Event<> updated;
    static inline Event<> frameRendering;

    // Platform notifications, delivered to every active component.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    static void RequestQuit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace engine
