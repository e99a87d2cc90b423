/*
 * Plays groups of prepared tweens through one sequence and checks positions, flags and the order
 * of notifications. Move prepares a tween on an object of its own, Sequence joins such tweens and
 * hooks the journal, and the manual loop then supplies the time. The journal is shared by the
 * whole fixture, so tests clear it before the part they want to look at. Playback runs forward to
 * an ended state, or backward to the start, where the loop notifications are sent.
 */
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/anim/Tweens.hpp"
#include "ui/TweenAnimation.hpp"
#include "ui/TweenSequence.hpp"

namespace uitest {
namespace {

using Project::Utilities::Tweens::TweenAnimation;
using Project::Utilities::Tweens::TweenSequence;

// Two prepared moves of one second on two objects, joined by a sequence
// whose events and callbacks write into `journal`.
class TweenSequenceTest : public UiTest {
protected:
    TweenAnimation& Move(const std::string& name, engine::Vec3 to) {
        auto& object = engine::GameObject::Create(name);
        auto& animation = object.AddComponent<TweenAnimation>();
        animation.endValue = to;
        // A linear ease keeps the position proportional to time, which is what lets the tests
        // expect half the distance after half a second.
        animation.ease = engine::Ease::Linear;
        return animation;
    }

    TweenSequence& Sequence(std::vector<TweenAnimation*> tweens, bool autostart = false,
                            float initialTime = 0) {
        // The scope lasts until the return, so the tweens, the flags and the journal are in place
        // before the sequence starts up. Without it, an autostart could run before its settings
        // and listeners exist.
        engine::ConstructionScope scope;
        auto& sequence = engine::GameObject::Create("Sequence").AddComponent<TweenSequence>();
        sequence.visualTweens = std::move(tweens);
        sequence.isAutostart = autostart;
        sequence.initialTimePosition = initialTime;
        Journal(sequence);
        return sequence;
    }

    // Hooks both the event lists and the single callbacks, so the journal shows their order: the
    // events come first, then the callback.
    void Journal(TweenSequence& s) {
        s.onStartPlayingForwardEvents.Add([this] { journal.push_back("start forward events"); });
        s.onStartPlayingForward = [this] { journal.push_back("start forward"); };
        s.onEndPlayingForwardEvents.Add([this] { journal.push_back("end forward events"); });
        // Also records whether the ended flag is already set when this callback runs. The tests
        // expect the plain line, so the flag turns true after the callback and not before it.
        s.onEndPlayingForward = [this, &s] {
            journal.push_back(s.IsEndedForward() ? "end forward (ended)" : "end forward");
        };
        s.onStartPlayingBackwardEvents.Add([this] { journal.push_back("start backward events"); });
        s.onStartPlayingBackward = [this] { journal.push_back("start backward"); };
        s.onCompletedLoopEvents.Add([this] { journal.push_back("loop events"); });
        s.onCompletedLoop = [this] { journal.push_back("loop"); };
    }

    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(TweenSequenceTest, PlaysItsTweensTogetherForwardAndBackward) {
    auto& a = Move("A", {10, 0, 0});
    auto& b = Move("B", {0, 4, 0});
    auto& sequence = Sequence({&a, &b});
    // Without autostart, time alone must not move the objects.
    loop->RunFor(0.5);
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(a.transform().localPosition().x, 0);

    sequence.PlayForward();
    EXPECT_EQ(journal, (Lines{"start forward events", "start forward"}));
    // Half of a one-second move puts A at 5 and B at 2. The tolerances allow for about one frame,
    // which is 10 / 60 = 0.17 for A and 4 / 60 = 0.07 for B.
    loop->RunFor(0.5);
    EXPECT_NEAR(a.transform().localPosition().x, 5, 0.2);
    EXPECT_NEAR(b.transform().localPosition().y, 2, 0.1);
    loop->RunFor(0.6);
    EXPECT_TRUE(sequence.IsEndedForward());
    EXPECT_EQ(a.transform().localPosition().x, 10);
    EXPECT_EQ(journal, (Lines{"start forward events", "start forward", "end forward events",
                              "end forward"}));

    journal.clear();
    // Turning back clears the ended flag at once, before a frame has run.
    sequence.PlayBackward();
    EXPECT_FALSE(sequence.IsEndedForward());
    loop->RunFor(1.2);
    EXPECT_EQ(a.transform().localPosition().x, 0);
    // Arriving at the start is reported by the loop notifications; there is no separate line for
    // the end of the backward run.
    EXPECT_EQ(journal, (Lines{"start backward events", "start backward", "loop events", "loop"}));
    // Back at the start it waits, facing forward.
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_FALSE(sequence.IsBackwards());
}

TEST_F(TweenSequenceTest, PlayRunsTheStartEventsOnlyFromEitherEnd) {
    auto& a = Move("A", {10, 0, 0});
    auto& sequence = Sequence({&a});
    sequence.Play();
    EXPECT_EQ(journal, (Lines{"start forward events", "start forward"}));
    loop->RunFor(0.5);
    sequence.Pause();
    journal.clear();
    sequence.Play();  // from the middle: no start events
    EXPECT_TRUE(journal.empty());
    // 0.5 and 0.7 seconds together pass the one-second length, so the sequence stands at its end
    // when the direction changes.
    loop->RunFor(0.7);
    journal.clear();

    // Changing the direction does not start playback. The Play that follows begins at the end
    // position, which is the starting end for a backward run, so the start events fire.
    sequence.SetPlayDirection(false);
    EXPECT_TRUE(sequence.IsBackwards());
    EXPECT_FALSE(sequence.IsPlaying());
    sequence.Play();
    EXPECT_EQ(journal, (Lines{"start backward events", "start backward"}));
    EXPECT_TRUE(sequence.IsPlaying());
}

TEST_F(TweenSequenceTest, AutostartPlaysFromTheInitialPosition) {
    auto& a = Move("A", {10, 0, 0});
    // The initial position of 0.5 puts A at 5 before a frame has run, and 0.6 more seconds carry
    // it past the end. The start events still run, although playback begins in the middle.
    auto& sequence = Sequence({&a}, true, 0.5f);
    EXPECT_EQ(journal, (Lines{"start forward events", "start forward"}));
    EXPECT_NEAR(a.transform().localPosition().x, 5, 1e-4);
    loop->RunFor(0.6);
    EXPECT_TRUE(sequence.IsEndedForward());
}

TEST_F(TweenSequenceTest, RewindClearsTheEndAndRunsTheLoopEvents) {
    auto& a = Move("A", {10, 0, 0});
    auto& sequence = Sequence({&a}, true);
    loop->RunFor(1.2);
    ASSERT_TRUE(sequence.IsEndedForward());
    journal.clear();
    // Rewind jumps to the start without needing a frame and sends the same loop notifications as a
    // backward run that gets there.
    sequence.Rewind();
    EXPECT_FALSE(sequence.IsEndedForward());
    EXPECT_EQ(a.transform().localPosition().x, 0);
    EXPECT_EQ(journal, (Lines{"loop events", "loop"}));
}

TEST_F(TweenSequenceTest, MissingOrDestroyedTweensAndAKilledSequenceAreHarmless) {
    auto& a = Move("A", {10, 0, 0});
    auto& gone = Move("Gone", {1, 0, 0});
    engine::Destroy(gone.gameObject());
    // The null entry and the destroyed tween are skipped, and the remaining one must still play to
    // its end.
    auto& sequence = Sequence({nullptr, &gone, &a});
    sequence.isAutokill = true;
    sequence.PlayForward();
    int updates = 0;
    sequence.SetUpdate([&] { ++updates; });
    loop->RunFor(1.2);
    // The test asks just that the update callback ran, as the exact number of frames is not what
    // matters here.
    EXPECT_GT(updates, 0);
    EXPECT_EQ(a.transform().localPosition().x, 10);

    // The underlying tweens are gone while the sequence component still exists. The control calls
    // below must cope with that, and so must the cleanup when the object itself is destroyed and
    // one more frame runs.
    engine::Tweens::KillAll();
    sequence.PlayForward();
    sequence.PlayBackward();
    sequence.Play();
    sequence.Rewind();
    sequence.SetPlayDirection(false);
    Step();
    engine::Destroy(sequence.gameObject());
    Step();
}

}  // namespace
}  // namespace uitest
