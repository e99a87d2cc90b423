/*
 * Checks an Animator as a state machine driven by triggers, bools and exit times. The fixture
 * builds one graph before each test; a test then sets parameters, steps frames of 0.125 s and asks
 * which state is current. Parameter changes take effect when a frame evaluates the transitions,
 * whereas Play switches at once. Some tests add states or transitions of their own, which makes
 * the shared graph part of their expected results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimFixture.hpp"
#include "engine/anim/Animator.hpp"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::GameObject;
using Log = std::vector<std::string>;

namespace {

// Idle (looping) -Go-> Run -at its end-> Idle; Idle -Walking-> Walk -!Walking-> Idle;
// Any State -Hit-> Hurt.
class AnimatorTest : public AnimTest {
protected:
    // Idle is added first and is the state the machine starts in. State lengths are in seconds, so
    // Run lasts four frames and Hurt two, but exit times are fractions of the length: 1 means the
    // end. Run -> Hurt also listens to "Go", as a trap for a trigger that is not cleared after its
    // first use.
    void SetUp() override {
        animator = &GameObject::Create("Hero").AddComponent<Animator>();
        animator->AddTrigger("Go");
        animator->AddTrigger("Hit");
        animator->AddBool("Walking");
        animator->AddState("Idle", 1, true);
        animator->AddState("Run", 0.5f);
        animator->AddState("Walk", 1, true);
        animator->AddState("Hurt", 0.25f);
        animator->AddTransition("Idle", "Run", {{AnimatorConditionMode::If, "Go"}});
        animator->AddTransition("Run", "Idle", {}, true, 1);
        animator->AddTransition("Run", "Hurt", {{AnimatorConditionMode::If, "Go"}});
        animator->AddTransition("Idle", "Walk", {{AnimatorConditionMode::If, "Walking"}});
        animator->AddTransition("Walk", "Idle", {{AnimatorConditionMode::IfNot, "Walking"}});
        animator->AddTransition(Animator::AnyState, "Hurt", {{AnimatorConditionMode::If, "Hit"}});
        animator->AddTransition("Hurt", "Idle", {}, true, 1);
    }

    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    // Entering Run used up the previous frame at time 0, so this one brings it to 0.125 / 0.5 =
    // 0.25.
    Frames(1);  // the same trigger must not also take Run -> Hurt
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    Frames(3);  // Run ends (0.5 s) and goes back by exit time
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    animator->SetBool("Walking", true);
    Frames(1);
    ASSERT_TRUE(animator->IsInState("Walk"));
    animator->SetTrigger("Go");  // Walk has no use for it
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Walk"));
    animator->SetBool("Walking", false);
    // A frame takes a single transition: this one leaves Walk for Idle, and the waiting trigger
    // has to wait for the next.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Frames(1);  // still set: Idle takes it now
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, BoolHoldsAStateWhileTrue) {
    animator->SetBool("Walking", true);
    // 1.25 s is more than one pass of Walk, so the loop's end must not leave the state by itself.
    Frames(10);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->GetBool("Walking"));
    animator->SetBool("Walking", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    Frames(10);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionAndPlayByName) {
    // The second argument is a fraction of the state's length, and both state and time are
    // readable before any frame.
    animator->Play("Walk", 0.5f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    animator->SetTrigger("Hit");
    // "Walking" is false, so Walk -> Idle could be taken in this frame too; the Any State
    // transition wins.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hurt"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 0.25f);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, LoopingStateTakesItsExitTimeEveryPass) {
    animator->AddBool("Tired");
    animator->AddState("Rest", 1);
    animator->AddTransition("Walk", "Rest", {{AnimatorConditionMode::If, "Tired"}}, true, 0.5f);
    // Without this, Walk -> Idle would fire on the first frame, as its condition is that "Walking"
    // is false.
    animator->SetBool("Walking", true);
    animator->Play("Walk");
    Frames(6);  // 0.75 of the first pass: too late for this pass
    animator->SetBool("Tired", true);
    // Reaches 1.25: the condition holds, but the second pass is only at 0.25, short of the exit
    // time 0.5.
    Frames(4);
    EXPECT_TRUE(animator->IsInState("Walk"));
    Frames(2);  // 1.5: the second pass of 0.5
    EXPECT_TRUE(animator->IsInState("Rest"));
}

TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    engine::testing::LogCapture capture;
    animator->SetTrigger("Jump");
    animator->SetInteger("Walking", 3);
    animator->Play("Fly");
    // Gives a wrongly stored value the chance to show: had SetInteger turned "Walking" on, this
    // frame would enter Walk.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(capture.Contains("\"Jump\"", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("\"Walking\", which is a bool", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("\"Fly\"", engine::LogLevel::Warning));
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultState) {
    animator->SetBool("Walking", true);
    Frames(1);
    // Turning the object off and on resets parameters as well as the state. No frame runs in
    // between, so the reset must not depend on one.
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("Walking"));
}

TEST_F(AnimatorTest, StateClipMovesTheObjectAndCallsItsEvents) {
    struct Listener : engine::Component {
        int landed = 0;
        void Awake() override {
            RegisterMessage("Landed", [this] { ++landed; });
        }
    };
    auto& listener = animator->gameObject().AddComponent<Listener>();
    auto clip = std::make_shared<AnimationClip>("Jump");
    clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 8));
    clip->AddEvent(1, "Landed");
    // This state takes its length from the clip, whose curve ends at 1 s, not from a number.
    animator->AddState("Jump", clip);
    animator->AddTransition(Animator::AnyState, "Jump", {{AnimatorConditionMode::If, "Go"}});
    // Starts from Walk because Idle has its own "Go" transition, to Run. Walk -> Idle is open as
    // well, since "Walking" is false, so reaching Jump relies on Any State coming first.
    animator->Play("Walk");
    animator->SetTrigger("Go");
    Frames(1);
    ASSERT_TRUE(animator->IsInState("Jump"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 1);
    Frames(4);
    EXPECT_FLOAT_EQ(animator->transform().localPosition().y, 4);
    // Twelve frames after entry make 1.5 s: y is held at 8, and the event at the very end has been
    // sent just once.
    Frames(8);
    EXPECT_FLOAT_EQ(animator->transform().localPosition().y, 8);
    EXPECT_EQ(listener.landed, 1);
}
