/*
 * Exercises single tweens from creation to death: timing, loops, playback control, killing,
 * targets that vanish, paths, UI properties and awaiting from a routine. Tests build a tween, step
 * the engine in frames of 0.125 s and compare the target with the value due at that time. Linear
 * is set where a value in mid-flight is checked, so that time and distance stay in proportion.
 * Tweens live in a registry shared by the whole engine, which ActiveCount, KillAll and
 * Runtime::Reset act on.
 */
#include <gtest/gtest.h>

#include "AnimFixture.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Vec3;
namespace Tweens = engine::Tweens;

namespace {

// Has no behaviour of its own; a routine is started on a component, and this one serves as its
// owner.
struct Host : engine::Component {};

float X(GameObject& go) {
    return go.transform().localPosition().x;
}

// The tween is taken by value because a coroutine copies its parameters into its own frame, so the
// handle survives the suspension. The log is only pointed to and must outlive the routine.
engine::Routine AwaitTween(engine::Tween tween, std::vector<std::string>* log) {
    log->push_back("waiting");
    co_await tween.WaitForCompletion();
    log->push_back("resumed");
}

}  // namespace

TEST_F(AnimTest, MoveReachesItsEndAndCompletesOnce) {
    auto& go = GameObject::Create("Mover");
    int completed = 0;
    auto tween =
        Tweens::LocalMove(go.transform(), {10, 20, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
    Frames(4);
    EXPECT_FLOAT_EQ(X(go), 5);
    EXPECT_TRUE(tween.IsPlaying());
    Frames(4);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{10, 20, 0}));
    // Counted again four frames later, to show that a finished tween does not complete a second
    // time.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());  // auto-kill
    Frames(4);
    EXPECT_EQ(completed, 1);
    tween.Restart().Complete();  // a dead handle does nothing
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    auto& go = GameObject::Create("Mover");
    Tweens::LocalMoveX(go.transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.25 s is still within the delay of 0.5 s.
    Frames(2);
    EXPECT_FLOAT_EQ(X(go), 0);
    go.transform().SetLocalPosition({6, 0, 0});  // moved during the delay
    // Now 1 s in all, 0.5 s of it moving. The start is the 6 set during the delay, so half way to
    // 10 is 8; a start read at creation would give 5.
    Frames(6);
    EXPECT_FLOAT_EQ(X(go), 8);
    Frames(4);
    EXPECT_FLOAT_EQ(X(go), 10);
}

TEST_F(AnimTest, LoopsYoyoAndIncremental) {
    auto& a = GameObject::Create("Yoyo");
    auto& b = GameObject::Create("Incremental");
    int steps = 0;
    Tweens::LocalMoveX(a.transform(), 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    Tweens::LocalMoveX(b.transform(), 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // Yoyo is half way back at 5. Incremental starts its second pass where the first ended, so it
    // is half way from 10 to 20.
    Frames(12);  // 1.5 s
    EXPECT_FLOAT_EQ(X(a), 5);
    EXPECT_FLOAT_EQ(X(b), 15);
    EXPECT_EQ(steps, 1);
    // At 3 s both are done. Yoyo ended at 2 s where it began, and its last pass counts as a step
    // too.
    Frames(12);
    EXPECT_FLOAT_EQ(X(a), 0);
    EXPECT_FLOAT_EQ(X(b), 30);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(AnimTest, PauseBackwardsRewindAndComplete) {
    auto& go = GameObject::Create("Mover");
    std::vector<std::string>& events = log;
    // Without SetAutoKill(false) the handle would be dead after Complete, and the later Rewind and
    // PlayForward would do nothing.
    auto tween = Tweens::LocalMoveX(go.transform(), 10, 1)
                     .SetEase(Ease::Linear)
                     .SetAutoKill(false)
                     .OnRewind([&] { events.push_back("rewind"); })
                     .OnComplete([&] { events.push_back("complete"); });
    Frames(4);
    tween.Pause();
    // Paused frames add no time, so the tween is still at 0.5 s when it turns round.
    Frames(4);
    EXPECT_FLOAT_EQ(X(go), 5);
    EXPECT_FALSE(tween.IsPlaying());

    tween.PlayBackwards();
    // Two frames back lead from 0.5 s to 0.25 s, a quarter of the way.
    Frames(2);
    EXPECT_FLOAT_EQ(X(go), 2.5f);
    Frames(4);  // reaches the start: stops there
    EXPECT_FLOAT_EQ(X(go), 0);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"rewind"}));

    tween.Complete();
    EXPECT_FLOAT_EQ(X(go), 10);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_TRUE(tween.IsActive());  // no auto-kill

    tween.Rewind();
    EXPECT_FLOAT_EQ(X(go), 0);
    tween.PlayForward();
    Frames(8);
    EXPECT_FLOAT_EQ(X(go), 10);
    // One completion comes from the call to Complete, the other from playing forward to the end.
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 2);
}

TEST_F(AnimTest, KillWithCompleteRunsOnCompleteWithoutItItDoesNot) {
    auto& go = GameObject::Create("Mover");
    int completed = 0, killed = 0;
    auto a = Tweens::LocalMoveX(go.transform(), 10, 1).OnComplete([&] { ++completed; });
    auto b = Tweens::ScaleX(go.transform(), 3, 1).OnKill([&] { ++killed; });
    Frames(2);
    // Kill(true) jumps to the end and reports completion, while the plain Kill below leaves the
    // scale where it is and runs OnKill.
    a.Kill(true);
    b.Kill();
    EXPECT_FLOAT_EQ(X(go), 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    // Three was the goal; the scale reached after two frames must simply stay.
    float scale = go.transform().localScale().x;
    Frames(4);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, scale);
}

TEST_F(AnimTest, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
    auto& a = GameObject::Create("Game");
    auto& b = GameObject::Create("Real");
    Tweens::LocalMoveX(a.transform(), 10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, so the time scale does not touch it.
    Tweens::LocalMoveX(b.transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    engine::Time::SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(X(a), 0);
    EXPECT_FLOAT_EQ(X(b), 5);
    engine::Time::SetTimeScale(2);
    // At scale 2 two frames are worth 0.5 s of game time, which takes the first object to 5. The
    // second has had six real frames, 0.75 s, and is at 7.5.
    Frames(2);
    EXPECT_FLOAT_EQ(X(a), 5);
    EXPECT_FLOAT_EQ(X(b), 7.5f);
}

TEST_F(AnimTest, TweenOnDestroyedObjectEndsQuietly) {
    auto& go = GameObject::CreateWith<engine::RectTransform>("Doomed");
    auto& image = go.AddComponent<engine::Image>();
    int calls = 0;
    auto move = Tweens::LocalMoveX(go.transform(), 10, 1).OnComplete([&] { ++calls; });
    auto fade = Tweens::Fade(image, 0, 1).OnKill([&] { ++calls; });
    auto seq = Tweens::Sequence().Append(Tweens::LocalMoveY(go.transform(), 5, 1));
    Frames(2);
    // The targets go away while three tweens still point at them. They have to end without
    // touching the object and without running OnComplete or OnKill, hence no calls at the end.
    engine::Destroy(go);
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(seq.IsActive());  // the sequence goes on without its dead child
    // Twelve frames in all are 1.5 s, past the sequence's length of 1 s, so it ends on its own.
    Frames(8);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimTest, KillAllStopsEveryTweenWithoutCallbacks) {
    auto& go = GameObject::Create("Mover");
    int completed = 0;
    Tweens::LocalMoveX(go.transform(), 10, 1).OnComplete([&] { ++completed; });
    // Loops without end, so it can only leave the registry by being killed.
    Tweens::ScaleY(go.transform(), 3, 1).SetLoops(-1, LoopType::Yoyo);
    Tweens::DelayedCall(0.5f, [&] { ++completed; });
    Tweens::Sequence().Append(Tweens::LocalMoveY(go.transform(), 5, 1)).AppendCallback([&] {
        ++completed;
    });
    Frames(2);
    // The move, the scale, the delayed call and the sequence; the sequence's child is not counted
    // by itself.
    EXPECT_EQ(Tweens::ActiveCount(), 4);
    EXPECT_EQ(Tweens::KillAll(), 4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Vec3 position = go.transform().localPosition();
    Vec3 scale = go.transform().localScale();
    // Another 1.5 s would carry the move, the delayed call and the sequence past their ends, so a
    // survivor would show up in the count.
    Frames(12);
    EXPECT_EQ(go.transform().localPosition(), position);
    EXPECT_EQ(go.transform().localScale(), scale);
    EXPECT_EQ(completed, 0);
}

TEST_F(AnimTest, KillAllFromACallbackStopsTheRestOfThatFrame) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    // KillAll is called here while the tweens are being stepped, so the update has to cope with
    // its list being emptied under it. The first tween has already written 10 * 0.125 = 1.25; the
    // second comes later in the same frame and must not write.
    Tweens::LocalMoveX(a.transform(), 10, 1).SetEase(Ease::Linear).OnUpdate([] {
        Tweens::KillAll();
    });
    Tweens::LocalMoveX(b.transform(), 10, 1).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_FLOAT_EQ(X(a), 1.25f);
    EXPECT_FLOAT_EQ(X(b), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(AnimTest, KillAllWithCompleteFinishesFiniteTweens) {
    auto& go = GameObject::Create("Mover");
    int completed = 0;
    Tweens::LocalMoveX(go.transform(), 10, 1).OnComplete([&] { ++completed; });
    Tweens::ScaleY(go.transform(), 3, 1).SetLoops(-1);
    Frames(1);
    // The endless tween has no end to jump to, but is killed and counted all the same.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_FLOAT_EQ(X(go), 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimTest, KillByTargetOrObjectLeavesOthersRunning) {
    auto& a = GameObject::CreateWith<engine::RectTransform>("A");
    auto& image = a.AddComponent<engine::Image>();
    auto& b = GameObject::Create("B");
    // The target is the RectTransform, not the image, though both sit on one object. That is what
    // lets the kills below tell them apart.
    auto moveA = Tweens::AnchoredMove(*a.GetComponent<engine::RectTransform>(), {10, 0}, 1);
    auto fadeA = Tweens::Fade(image, 0, 1);
    auto moveB = Tweens::LocalMoveX(b.transform(), 10, 1);
    EXPECT_TRUE(Tweens::IsTweening(image));
    // Matches by target component, so the move on the same object goes on.
    EXPECT_EQ(Tweens::Kill(image), 1);
    EXPECT_TRUE(moveA.IsActive());
    EXPECT_EQ(Tweens::Kill(a), 1);  // the object: its transform's tween
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(fadeA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
}

TEST_F(AnimTest, JumpArcsAndLands) {
    auto& go = GameObject::Create("Jumper");
    // Height 5 and two jumps in one second: an arc takes 0.5 s, with the tops at 0.25 s and 0.75
    // s.
    Tweens::Jump(go.transform(), {10, 0, 0}, 5, 2, 1).SetEase(Ease::Linear);
    Frames(2);  // a quarter: top of the first arc
    EXPECT_NEAR(go.transform().position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(go.transform().position().y, 5, 1e-4f);
    Frames(2);  // half: between the arcs, on the ground
    EXPECT_NEAR(go.transform().position().y, 0, 1e-4f);
    Frames(4);
    EXPECT_EQ(go.transform().position(), (Vec3{10, 0, 0}));
}

TEST_F(AnimTest, PathsMoveAtEvenSpeedThroughTheirPoints) {
    auto& line = GameObject::Create("Linear");
    auto& curve = GameObject::Create("CatmullRom");
    // The object's own position, the origin, is the start of the path, which makes the length 1 +
    // 3 = 4.
    Tweens::Path(line.transform(), {{1, 0, 0}, {1, 3, 0}}, 1).SetEase(Ease::Linear);
    Tweens::Path(curve.transform(), {{5, 5, 0}, {10, 0, 0}}, 1, engine::PathType::CatmullRom)
        .SetEase(Ease::Linear);
    Frames(4);
    // Half of the length 4: one along x, then one up.
    EXPECT_NEAR(line.transform().position().x, 1, 1e-4f);
    // Two units along the path are one sideways and one up. Giving both segments equal time would
    // leave the object at the corner, with y at 0.
    EXPECT_NEAR(line.transform().position().y, 1, 1e-4f);
    // The curve is symmetric: half way is its middle point.
    EXPECT_NEAR(curve.transform().position().x, 5, 0.05f);
    EXPECT_NEAR(curve.transform().position().y, 5, 0.05f);
    Frames(4);
    EXPECT_EQ(curve.transform().position(), (Vec3{10, 0, 0}));
}

TEST_F(AnimTest, UiTweensDriveAnchoredPositionAndAlpha) {
    auto& go = GameObject::CreateWith<engine::RectTransform>("Panel");
    auto& rect = *go.GetComponent<engine::RectTransform>();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    auto& image = go.AddComponent<engine::Image>();
    // All three tweens run together on one object and must not disturb one another, as their
    // targets are different components.
    Tweens::AnchoredMoveY(rect, 100, 1).SetEase(Ease::Linear);
    Tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
    Tweens::Fade(image, 0.5f, 1).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 50);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    // Half way from 1 to 0.5, so the fade starts from the image's current alpha.
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
}

TEST_F(AnimTest, RoutineAwaitsCompletion) {
    auto& go = GameObject::Create("Host");
    auto& host = go.AddComponent<Host>();
    auto tween = Tweens::LocalMoveX(go.transform(), 10, 0.5f);
    host.StartRoutine(AwaitTween(tween, &log));
    // 0.375 s of 0.5 s: the routine has run up to its co_await and is held there.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    Frames(2);  // completes in frame 4, the routine sees it in the next routine pass
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resumed"}));
}

TEST_F(AnimTest, ResetKillsAllTweens) {
    auto& go = GameObject::Create("Mover");
    // The endless loop makes sure that only the reset can have ended it.
    Tweens::LocalMoveX(go.transform(), 10, 1).SetLoops(-1);
    Frames(1);
    engine::Runtime::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
