/*
 * Checks curve evaluation on its own, then clips played by an Animation component on a stepped
 * clock. A clip pairs curves, addressed by object path and property name, with timed events; each
 * frame advances the clip time, writes the pose and sends the events passed on the way. Most event
 * tests play the same clip and read what a listener wrote to the fixture's log. The expected
 * values follow from counting frames of 0.125 s, so a changed step or clip length shifts them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimFixture.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;
using engine::Keyframe;
using engine::WrapMode;
using Log = std::vector<std::string>;

namespace {

// Answers the clip events it knows by writing them to a log.
struct Listener : engine::Component {
    // The log is borrowed, not owned, and has to outlive this component.
    explicit Listener(Log* log) : log_(log) {}
    void Awake() override {
        // Handlers are registered by message name, and an event reaches them through its function
        // name. The lambda copies the name pointer, which stays valid because it points to a
        // string literal.
        for (const char* name : {"Step", "Mid", "Last"})
            RegisterMessage(name, [this, name] {
                // The handler takes no argument, so the event is fetched from current(), which is
                // tested for null before use. A parameter of 0 logs the bare name, while 17 gives
                // "Last 17".
                auto* e = engine::AnimationEvent::current();
                log_->push_back(e && e->intParameter
                                    ? std::string(name) + " " + std::to_string(e->intParameter)
                                    : std::string(name));
            });
    }
    Log* log_;
};

// A one-second clip in which x is ten times the clip time, so a position shows where playback
// stands. The event times cover three cases: 0.3 falls between frames (0.25 and 0.375), 0.75 lands
// on the sixth frame, and 1.0 is the very end of the clip.
std::shared_ptr<AnimationClip> EventClip(WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>("Events", mode);
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 10));
    clip->AddEvent(0.3f, "Step");
    clip->AddEvent(0.75f, "Mid");
    clip->AddEvent(1.0f, "Last");
    return clip;
}

// A coroutine that keeps both raw pointers across its suspension, so the component and the log
// must live until it finishes.
engine::Routine AwaitClip(Animation* animation, Log* log) {
    co_await animation->WaitForEnd("Events");
    log->push_back("clip over");
}

}  // namespace

TEST(AnimationCurve, LinearSmoothAndTangents) {
    // Two seconds from 2 to 6 is a slope of 2, so time 0.5 gives 2 + 1 = 3.
    auto line = AnimationCurve::Linear(0, 2, 2, 6);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 2);  // held before the first key
    EXPECT_FLOAT_EQ(line.Evaluate(5), 6);   // and after the last
    auto soft = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(soft.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(soft.Evaluate(0.25f), 0.15625f);  // 3t² − 2t³
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 1);  // h00·0 + h10·4 + h01·1 = 0.5 + 0.5
    // The slopes on either side of the middle key are 2 and -2, which cancel out to a tangent of
    // 0.
    auto smooth = AnimationCurve::Smooth({{0, 0}, {1, 2}, {2, 0}});
    EXPECT_FLOAT_EQ(smooth[1].outTangent, 0);  // a peak is flat
    EXPECT_FLOAT_EQ(smooth.Evaluate(1), 2);
    int index = smooth.MoveKey(0, {0, 1, 0, 0});
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0), 1);
}

TEST_F(AnimTest, ClipCurvesDriveTransformAndUiProperties) {
    // An empty path addresses the object that holds the Animation, and "Shadow" its child of that
    // name. Properties may live on different components: color.a is on the Image, alpha on the
    // child's CanvasGroup. localScale without an axis drives x and y together.
    auto& root = GameObject::CreateWith<engine::RectTransform>("Ball");
    auto& child = GameObject::Create("Shadow", &root.transform());
    auto& image = root.AddComponent<engine::Image>();
    auto& group = child.AddComponent<engine::CanvasGroup>();
    auto clip = std::make_shared<AnimationClip>("ToPan");
    clip->SetCurve("", "anchoredPosition.x", AnimationCurve::Linear(0, 100, 1, 0));
    clip->SetCurve("", "anchoredPosition.y", AnimationCurve::EaseInOut(0, 0, 1, 40));
    clip->SetCurve("", "localScale", AnimationCurve::Linear(0, 2, 1, 1));
    clip->SetCurve("", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
    clip->SetCurve("Shadow", "localRotation.z", AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Shadow", "alpha", AnimationCurve::Linear(0, 0, 1, 1));
    auto& animation = root.AddComponent<Animation>();
    animation.AddClip(clip, "ToPan");
    ASSERT_TRUE(animation.Play("ToPan"));
    auto& rect = *root.GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 100);  // the pose applies at Play
    // Two frames make 0.25 s, a quarter of the clip: x falls from 100 to 75, scale from 2 to 1.75,
    // and rotation rises to 22.5 of 90 degrees.
    Frames(2);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 75);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 6.25f);  // 40 · (3t² − 2t³) at t = 1/4
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 1.75f);
    EXPECT_FLOAT_EQ(root.transform().localScale().y, 1.75f);
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
    EXPECT_FLOAT_EQ(child.transform().localRotation(), 22.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    Frames(8);  // Once: ends on the last pose
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 40);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimTest, ClipEventsFireOnceAtTheirTime) {
    auto& go = GameObject::Create("Char");
    go.AddComponent<Listener>(&log);
    auto& animation = go.AddComponent<Animation>();
    animation.AddClip(EventClip(WrapMode::Once), "Events");
    animation.Play("Events");
    Frames(2);  // 0.25
    EXPECT_TRUE(log.empty());
    Frames(1);  // 0.375
    EXPECT_EQ(log, (Log{"Step"}));
    // The time is now 0.625, past "Step" and short of "Mid", so nothing may be added.
    Frames(2);
    EXPECT_EQ(log, (Log{"Step"}));
    Frames(1);  // 0.75
    EXPECT_EQ(log, (Log{"Step", "Mid"}));
    // Reaches 1.25 s, beyond the end: the event at exactly 1.0 must still fire before the clip
    // stops.
    Frames(4);
    EXPECT_EQ(log, (Log{"Step", "Mid", "Last"}));
    Frames(4);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimTest, ClipEventsFireWhenAFrameJumpsPastThem) {
    auto& go = GameObject::Create("Char");
    go.AddComponent<Listener>(&log);
    auto& once = go.AddComponent<Animation>();
    once.AddClip(EventClip(WrapMode::Once), "Events");
    once.Play("Events");
    // One step of 5 s covers the whole clip, so its three events must arrive in time order from a
    // single frame, and x stays at the last pose instead of running on.
    Jump(5);
    EXPECT_EQ(log, (Log{"Step", "Mid", "Last"}));
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 10);
}

TEST_F(AnimTest, LoopingClipFiresItsEventsOncePerLoop) {
    auto& go = GameObject::Create("Char");
    go.AddComponent<Listener>(&log);
    auto& animation = go.AddComponent<Animation>();
    animation.AddClip(EventClip(WrapMode::Loop), "Events");
    animation.Play("Events");
    // The remaining half second passes 0.3 but not 0.75, so the third pass adds only "Step"; x is
    // 10 · 0.5 = 5.
    Jump(2.5);  // two whole loops and a half
    EXPECT_EQ(log, (Log{"Step", "Mid", "Last", "Step", "Mid", "Last", "Step"}));
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 5);
    EXPECT_TRUE(animation.IsPlaying("Events"));
}

TEST_F(AnimTest, BackwardsClipFiresEventsOnTheWayBackAndSetTimeFiresNothing) {
    auto& go = GameObject::Create("Char");
    go.AddComponent<Listener>(&log);
    auto& animation = go.AddComponent<Animation>();
    animation.AddClip(EventClip(WrapMode::ClampForever), "Events");
    animation.Play("Events");
    auto& state = *animation["Events"];
    // Speed 0 freezes the clip, so the pose checked next can only come from SetTime, and the four
    // frames after it must stay silent.
    state.speed = 0;
    state.SetTime(0.75f);  // jumps onto "Mid": the pose, no events
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 7.5f);
    Frames(4);
    EXPECT_TRUE(log.empty());
    state.speed = -1;
    Frames(4);  // 0.25: passes "Step" going back, not "Mid" again
    EXPECT_EQ(log, (Log{"Step"}));
    // Going forward from 0.25 to 0.75 fires "Step" again and "Mid" on arrival. An event at the end
    // of a step fires, while one at its start does not, which is why leaving 0.75 backwards was
    // silent for "Mid".
    state.speed = 1;
    Frames(4);  // 0.75
    EXPECT_EQ(log, (Log{"Step", "Step", "Mid"}));
}

TEST_F(AnimTest, EventWithoutReceiverWarnsEachTimeItFires) {
    engine::testing::LogCapture capture;
    auto& go = GameObject::Create("Mute");
    auto clip = std::make_shared<AnimationClip>("Blink", WrapMode::Loop);
    // There are no curves here, so the length is set by hand; eight frames are then one full loop,
    // with one warning each.
    clip->SetLength(1);
    clip->AddEvent(0.5f, "OpenEyes");
    auto& animation = go.AddComponent<Animation>();
    animation.AddClip(clip, "Blink");
    animation.Play("Blink");
    Frames(8);
    EXPECT_EQ(capture.Count("\"OpenEyes\"", engine::LogLevel::Warning), 1);
    Frames(8);
    EXPECT_EQ(capture.Count("\"OpenEyes\"", engine::LogLevel::Warning), 2);
}

TEST_F(AnimTest, EventCarriesItsParameter) {
    auto& go = GameObject::Create("Ball");
    go.AddComponent<Listener>(&log);
    auto clip = std::make_shared<AnimationClip>("Drop");
    engine::AnimationEvent last;
    last.time = 0.9f;
    last.functionName = "Last";
    last.intParameter = 17;
    clip->AddEvent(last);
    auto& animation = go.AddComponent<Animation>();
    // Set before the first frame runs, since there is no Play call to start it.
    animation.clip = clip;  // the default clip, played when it starts
    Frames(10);
    EXPECT_EQ(log, (Log{"Last 17"}));
}

TEST_F(AnimTest, RoutineAwaitsTheEndOfAClip) {
    auto& go = GameObject::Create("Char");
    auto& animation = go.AddComponent<Animation>();
    animation.AddClip(EventClip(WrapMode::Once), "Events");
    animation.Play("Events");
    animation.StartRoutine(AwaitClip(&animation, &log));
    Frames(8);  // the clip ends in this frame's animation pass
    EXPECT_TRUE(log.empty());
    // The routine resumes a frame after the clip ends, so code behind the await runs later than
    // the final pose.
    Frames(1);
    EXPECT_EQ(log, (Log{"clip over"}));
}

TEST_F(AnimTest, PlayingAMissingClipWarns) {
    engine::testing::LogCapture capture;
    auto& animation = GameObject::Create("Char").AddComponent<Animation>();
    EXPECT_FALSE(animation.Play("Nope"));
    EXPECT_TRUE(capture.Contains("\"Nope\"", engine::LogLevel::Warning));
    // Looking up an unknown clip gives null, so a caller must check before dereferencing the
    // state.
    EXPECT_EQ(animation["Nope"], nullptr);
}
