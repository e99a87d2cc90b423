/*
 * Drives one engine sequence and reports its turning points. Awake must run first: it builds the
 * sequence, joins the tweens and hooks completion and rewind to EndedForward and Rewound, while
 * the play methods raise the start events themselves. isEndedForward_ is set at the forward end
 * and cleared by PlayForward, PlayBackward and a rewind.
 */
#include "ui/TweenSequence.hpp"

#include <cmath>

#include "engine/anim/Tweens.hpp"
#include "ui/TweenAnimation.hpp"

namespace Project::Utilities::Tweens {

namespace {

void Run(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

void TweenSequence::Awake() {
    sequence_ = engine::Tweens::Sequence();
    sequence_.SetTarget(*this);
    // Comes before OnRewind is hooked, so this rewind does not reach Rewound.
    sequence_.Rewind();
    for (auto* animation : visualTweens) {
        if (!animation || animation->IsDestroyed()) continue;
        if (!animation->HasTween()) animation->CreateTween();
        if (animation->HasTween()) sequence_.Join(animation->tween);
    }
    // The callbacks hold a Ref instead of a raw pointer, so they do nothing once the component is
    // destroyed.
    engine::Ref<TweenSequence> self(this);
    sequence_.OnComplete([self] {
        if (self) self->EndedForward();
    });
    sequence_.OnRewind([self] {
        if (self) self->Rewound();
    });
    sequence_.Goto(initialTimePosition);
    sequence_.SetAutoKill(isAutokill);
    if (isAutostart)
        PlayForward();
    else
        sequence_.Pause();
}

void TweenSequence::OnDestroy() {
    sequence_.Kill();
}

void TweenSequence::PlayForward() {
    isEndedForward_ = false;
    sequence_.PlayForward();
    StartedForward();
}

void TweenSequence::PlayBackward() {
    isEndedForward_ = false;
    sequence_.PlayBackwards();
    StartedBackward();
}

void TweenSequence::Play() {
    const float position = sequence_.Elapsed();
    // Start events fire only at the edge the current direction starts from; resuming midway is
    // silent. Facing backwards in a 2 s sequence, 1.995 s counts as that edge, 1.9 s does not.
    if (position == 0 && !sequence_.IsBackwards())
        StartedForward();
    else if (sequence_.IsBackwards() &&
             std::abs(position - sequence_.Duration()) <= comparisonTreshold)
        StartedBackward();
    sequence_.Play();
}

void TweenSequence::Pause() {
    sequence_.Pause();
}

void TweenSequence::Rewind() {
    sequence_.Rewind();
}

void TweenSequence::SetPlayDirection(bool isForward) {
    const bool wasPlaying = sequence_.IsPlaying();
    if (isForward)
        sequence_.PlayForward();
    else
        sequence_.PlayBackwards();
    // Both calls above also start playback, so a sequence that was not playing is paused again.
    if (!wasPlaying) sequence_.Pause();
}

void TweenSequence::SetUpdate(std::function<void()> callback) {
    sequence_.OnUpdate(std::move(callback));
}

void TweenSequence::StartedForward() {
    onStartPlayingForwardEvents.Invoke();
    Run(onStartPlayingForward);
}

void TweenSequence::StartedBackward() {
    onStartPlayingBackwardEvents.Invoke();
    Run(onStartPlayingBackward);
}

void TweenSequence::EndedForward() {
    onEndPlayingForwardEvents.Invoke();
    Run(onEndPlayingForward);
    isEndedForward_ = true;
}

void TweenSequence::Rewound() {
    isEndedForward_ = false;
    onCompletedLoopEvents.Invoke();
    Run(onCompletedLoop);
    // Goes to the sequence directly, not through PlayForward(), so turning it forward raises no
    // start events.
    sequence_.PlayForward();
    sequence_.Pause();
}

}  // namespace Project::Utilities::Tweens
