#pragma once
// TweenSequence: plays a group of prepared tween animations (visualTweens) as
// one sequence, all starting together, forwards or backwards.
//
// Built when the component is made: every animation gets its tween (made if
// it has none) and joins the sequence; the sequence jumps to
// `initialTimePosition`, auto-kills when `isAutokill`, and plays forward when
// `isAutostart`, else waits paused. Reaching the end forward runs the
// end-forward events and callback and sets IsEndedForward; reaching the start
// backwards (or Rewind) clears it, runs the completed-loop events and callback,
// and leaves the sequence paused facing forward. Each event list runs before
// its code callback. The sequence dies with the component.
#include <functional>
#include <vector>

#include "engine/anim/Tween.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Project::Utilities::Tweens {

class TweenAnimation;

class TweenSequence : public engine::Component {
public:
    static constexpr float comparisonTreshold = 0.01f;  // seconds

    std::vector<TweenAnimation*> visualTweens;
    bool isAutokill = false;
    bool isAutostart = false;
    float initialTimePosition = 0;

    engine::ActionList onStartPlayingForwardEvents;
    engine::ActionList onEndPlayingForwardEvents;
    engine::ActionList onStartPlayingBackwardEvents;
    engine::ActionList onCompletedLoopEvents;
    std::function<void()> onStartPlayingForward;
    std::function<void()> onEndPlayingForward;
    std::function<void()> onStartPlayingBackward;
    std::function<void()> onCompletedLoop;

    void PlayForward();
    void PlayBackward();
    void Play();
    void Pause();
    void Rewind();
    void SetPlayDirection(bool isForward);
    void SetUpdate(std::function<void()> callback);

    bool IsPlaying() const { return sequence_.IsPlaying(); }
    bool IsBackwards() const { return sequence_.IsBackwards(); }
    bool IsEndedForward() const { return isEndedForward_; }
    const engine::Sequence& sequence() const { return sequence_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void StartedForward();
    void StartedBackward();
    void EndedForward();
    void Rewound();

    engine::Sequence sequence_;
    bool isEndedForward_ = false;
};

}  // namespace Project::Utilities::Tweens
