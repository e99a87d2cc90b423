/*
 * Steps tween sequences frame by frame and compares positions and callback logs with values worked
 * out from the timeline. A frame is worth 0.125 s, so the half-second and one-second marks fall on
 * whole frames. Callbacks push names into the fixture's log, which therefore shows the order in
 * which they ran. They capture by reference, so what they capture has to live as long as the
 * sequence can still run.
 */
#include <gtest/gtest.h>

#include "AnimFixture.hpp"
#include "engine/anim/Tweens.hpp"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Vec3;
using Log = std::vector<std::string>;
namespace Tweens = engine::Tweens;

namespace {

float X(GameObject& go) {
    return go.transform().localPosition().x;
}

// 0: "start", 0.5: "half", 0..1 a move whose end is "moved", 1: "after move",
// 1.5 (after an interval): "end"; then the sequence's own "complete".
engine::Sequence Timeline(GameObject& go, Log& log) {
    // Callbacks take no time, so the length is the move plus the interval, 1 + 0.5 = 1.5 s. "half"
    // is added after the interval but runs before "moved", because InsertCallback places by time
    // and not by the order of the calls.
    return Tweens::Sequence()
        .AppendCallback([&] { log.push_back("start"); })
        .Append(Tweens::LocalMoveX(go.transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("moved");
        }))
        .AppendCallback([&] { log.push_back("after move"); })
        .AppendInterval(0.5f)
        .InsertCallback(0.5f, [&] { log.push_back("half"); })
        .AppendCallback([&] { log.push_back("end"); })
        .OnComplete([&] { log.push_back("complete"); });
}

}  // namespace

TEST_F(AnimTest, SequenceCallbacksRunInTimelineOrderAtTheirTimes) {
    auto& go = GameObject::Create("Mover");
    auto seq = Timeline(go, log);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    // A callback at time 0 waits for the first frame; it does not run while the sequence is being
    // built.
    Frames(1);
    EXPECT_EQ(log, (Log{"start"}));
    Frames(3);
    EXPECT_EQ(log, (Log{"start", "half"}));
    EXPECT_FLOAT_EQ(X(go), 5);
    Frames(4);
    EXPECT_EQ(log, (Log{"start", "half", "moved", "after move"}));
    // Eleven frames make 1.375 s, still inside the interval, so nothing new may run.
    Frames(3);
    EXPECT_EQ(log.size(), 4u);
    // Frame twelve reaches 1.5 s: the last callback, the sequence's own completion and the
    // auto-kill all happen in it.
    Frames(1);
    EXPECT_EQ(log, (Log{"start", "half", "moved", "after move", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    Frames(4);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(AnimTest, SequenceFrameJumpingPastEverythingKeepsTheOrder) {
    auto& go = GameObject::Create("Mover");
    Timeline(go, log);
    // A single long frame crosses all the callbacks at once, so their order has to come from the
    // timeline and not from the frame each one falls in.
    Jump(3);
    EXPECT_EQ(log, (Log{"start", "half", "moved", "after move", "end", "complete"}));
    EXPECT_FLOAT_EQ(X(go), 10);
}

TEST_F(AnimTest, AppendJoinInsertPlaceTweensAndStartValuesAreReadOnArrival) {
    auto& go = GameObject::Create("Mover");
    auto& other = GameObject::Create("Other");
    // Placement in seconds: the first move takes 0 to 1, the scale joins it at 0, the second move
    // takes 1 to 2, and the inserted one 1.5 to 2.
    Tweens::Sequence()
        .Append(Tweens::LocalMove(go.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(Tweens::Scale(go.transform(), 2, 1).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(go.transform(), {10, 10, 0}, 1).SetEase(Ease::Linear))
        .Insert(1.5f, Tweens::LocalMoveX(other.transform(), 4, 0.5f).SetEase(Ease::Linear));
    Frames(4);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{5, 0, 0}));
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.5f);
    Frames(8);  // 1.5 s: the second move started from where the first ended
    EXPECT_EQ(go.transform().localPosition(), (Vec3{10, 5, 0}));
    // The inserted move begins exactly at 1.5 s and so has not moved anything yet.
    EXPECT_FLOAT_EQ(X(other), 0);
    Frames(2);
    // At 1.75 s it is 0.25 s into its 0.5 s, half of the way to 4.
    EXPECT_FLOAT_EQ(X(other), 2);
}

TEST_F(AnimTest, SequenceLoopsRepeatCallbacksAndYoyoPlaysBack) {
    auto& a = GameObject::Create("Restart");
    auto& b = GameObject::Create("Yoyo");
    int restartCalls = 0, yoyoCalls = 0;
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(a.transform(), 10, 1).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++restartCalls; })
        .SetLoops(2, LoopType::Restart);
    Tweens::Sequence()
        .Append(Tweens::LocalMoveX(b.transform(), 10, 1).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++yoyoCalls; })
        .SetLoops(2, LoopType::Yoyo);
    // The second pass is 0.25 s old: Restart began again at 0 and is at 2.5, Yoyo runs back from
    // 10 and is at 7.5. The callbacks sit at 0.5 s within a pass, so their second call is due at
    // 1.5 s in both cases.
    Frames(10);  // 1.25 s
    EXPECT_FLOAT_EQ(X(a), 2.5f);
    EXPECT_FLOAT_EQ(X(b), 7.5f);
    EXPECT_EQ(restartCalls, 1);
    EXPECT_EQ(yoyoCalls, 1);
    Frames(10);
    EXPECT_FLOAT_EQ(X(a), 10);
    EXPECT_FLOAT_EQ(X(b), 0);
    EXPECT_EQ(restartCalls, 2);
    EXPECT_EQ(yoyoCalls, 2);
}

TEST_F(AnimTest, RewindAndPlayBackwardsWalkTheChildrenBack) {
    auto& go = GameObject::Create("Mover");
    auto seq = Tweens::Sequence()
                   .Append(Tweens::LocalMoveX(go.transform(), 10, 1).SetEase(Ease::Linear))
                   .Append(Tweens::LocalMoveY(go.transform(), 10, 1).SetEase(Ease::Linear))
                   .SetAutoKill(false);
    Frames(12);
    EXPECT_EQ(go.transform().localPosition(), (Vec3{10, 5, 0}));
    seq.PlayBackwards();
    // One second back from 1.5 s is 0.5 s: the second move is undone down to y = 0 and the first
    // is half undone.
    Frames(8);  // back through the second move into the first
    EXPECT_EQ(go.transform().localPosition(), (Vec3{5, 0, 0}));
    seq.Rewind();
    EXPECT_EQ(go.transform().localPosition(), (Vec3{0, 0, 0}));
    // Completing from the rewound state puts both children at their ends at once, with no frame in
    // between.
    seq.Complete();
    EXPECT_EQ(go.transform().localPosition(), (Vec3{10, 10, 0}));
}

TEST_F(AnimTest, KillingASequenceKillsItsChildren) {
    auto& go = GameObject::Create("Mover");
    // The handle stays usable after Append, which lets the test see that the child dies with its
    // parent.
    auto child = Tweens::LocalMoveX(go.transform(), 10, 1);
    auto seq = Tweens::Sequence().Append(child).AppendCallback([&] { log.push_back("end"); });
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the child belongs to the sequence now
    Frames(2);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    // The value depends on the default ease, so the test only demands that it no longer changes.
    float x = X(go);
    Frames(10);
    EXPECT_FLOAT_EQ(X(go), x);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimTest, SequenceRefusesItselfAndRunningTweens) {
    engine::testing::LogCapture capture;
    auto& go = GameObject::Create("Mover");
    auto running = Tweens::LocalMoveX(go.transform(), 10, 1);
    // One frame makes the tween a running one, which Append must refuse.
    Frames(1);
    auto seq = Tweens::Sequence();
    // Both calls are refused with a warning each, yet still return the sequence so that the chain
    // goes on. The length stays 0 because nothing was added.
    seq.Append(seq).Append(running);
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
    Frames(1);
    // A refused tween keeps running on its own.
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(AnimTest, NestedSequencesAndPrependKeepTheirPlaces) {
    auto& go = GameObject::Create("Mover");
    auto inner = Tweens::Sequence()
                     .Append(Tweens::LocalMoveX(go.transform(), 10, 1).SetEase(Ease::Linear))
                     .AppendCallback([&] { log.push_back("inner done"); });
    // Prepend pushes what is already there back by 0.5 s: the y move takes 0 to 0.5, the inner
    // sequence 0.5 to 1.5, and both callbacks fall at 1.5.
    Tweens::Sequence()
        .Append(inner)
        .Prepend(Tweens::LocalMoveY(go.transform(), 4, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("outer done"); });
    Frames(2);
    // At 0.25 s only the prepended move has begun, so x is still 0.
    EXPECT_EQ(go.transform().localPosition(), (Vec3{0, 2, 0}));
    Frames(6);  // 1.0: half through the inner sequence
    EXPECT_EQ(go.transform().localPosition(), (Vec3{5, 4, 0}));
    EXPECT_TRUE(log.empty());
    Frames(4);
    // Both callbacks are due in the same frame, and the inner sequence has to finish before the
    // outer one goes on.
    EXPECT_EQ(log, (Log{"inner done", "outer done"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
