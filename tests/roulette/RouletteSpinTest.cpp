// The wheel and its balls through a spin, driven by the hub's RollStart and
// RollEnd on the test loop at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RouletteFixture.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiObjects.hpp"
#include "roulette/RouletteApi.hpp"
#include "roulette/RouletteEvents.hpp"
#include "roulette/RouletteSpin.hpp"

namespace roulettetest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::ui::UiRect;

// Takes the wheel through a spin, from RollStart over RollEnd to ReturnControll, and measures its
// speed, its balls, its sounds and its timing. The Wheel class builds a bare wheel with a ball
// holder, an animator and two ball templates. Roll starts the spin and widens the wheel, which
// brings out the running ball; LandOn gives the answer and follows that ball until it is gone,
// after which the resting ball blinks and control is handed back. Without the widening there is no
// running ball and no hand-back. The last test plays the same sequence on the offline roulette
// screen.
constexpr float kBallRadius = 250;

// The pocket order of a single-zero wheel.
const std::vector<int> kWheel = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                 36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                 31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};

// Zero degrees points up and angles grow to the left: a ball at (0, 250) gives 0, one at (-250, 0)
// gives 90.
float AngleOf(Vec2 offset) {
    return RouletteSpin::Normalized(std::atan2(offset.y, offset.x) * 180.f / 3.14159265f - 90.f);
}

// Takes the shorter way round: 350 and 10 are 340 apart one way, so the result is 20.
float AngleBetween(float a, float b) {
    float off = RouletteSpin::Normalized(a - b);
    return off > 180 ? 360 - off : off;
}

GameObject& Ball(Transform* parent, bool hidden) {
    auto& image = engine::ui::MakeImage(*parent, "Ball",
                                        UiRect::Centered({0, kBallRadius}, {20, 20}), "ball");
    image.SetEnabled(!hidden);
    return image.gameObject();
}

class Wheel : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &engine::Audio::Use<engine::RecordingBackend>();
        auto& object = GameObject::CreateWith<RectTransform>("Wheel");
        rect = static_cast<RectTransform*>(&object.transform());
        rect->sizeDelta = {RouletteSpin::kDesignWidth, RouletteSpin::kDesignWidth};
        holder = &engine::ui::MakeRect(*rect, "CircleHolder", UiRect::Fill());
        animator = &object.AddComponent<engine::Animator>();
        animator->AddTrigger("ChangeState");
        // The length of 0.5 s for Open enters the hand-back time that the blinking test checks.
        animator->AddState("Open", 0.5f, true);
        animator->AddState("Closing", 0.25f);
        animator->AddTransition("Open", "Closing",
                                {{engine::AnimatorConditionMode::If, "ChangeState"}});
        spin = &object.AddComponent<RouletteSpin>();
        spin->Positions = kWheel;
        spin->CircleHolder = holder;
        // The resting ball is created hidden, since it sits in its pocket from the answer on while
        // the running ball still circles.
        spin->circleTemplate = [](Transform* parent) -> GameObject& { return Ball(parent, true); };
        spin->firstCircleTemplate = [](Transform* parent) -> GameObject& {
            return Ball(parent, false);
        };
        spin->anim = animator;
        spin->audioSourceRolling = &object.AddComponent<engine::AudioSource>();
        spin->audioSourcePlacing = &object.AddComponent<engine::AudioSource>();
        spin->rouletteRolling = engine::AudioClips::Get("rouletteRolling");
        spin->roulettePlacing = engine::AudioClips::Get("roulettePlacing");
        spin->rouletteLightSound = engine::AudioClips::Get("rouletteLightSound");
        RouletteEvents::ReturnControll.Add([this] { ++returned; });
    }

    void Grow() {
        // The width jumps to the full value in one go, and the step lets the wheel notice it and
        // create the running ball.
        rect->sizeDelta = {RouletteSpin::kRollingWidth, RouletteSpin::kRollingWidth};
        loop.Step();
    }

    // Starts a spin at full width and lets the running ball circle for a while.
    void Roll(double seconds = 0.5) {
        RouletteEvents::RollStart();
        Grow();
        loop.RunFor(seconds);
    }

    GameObject* Running() const { return spin->FirstCircle.Get(); }
    GameObject* Resting() const { return spin->circle.Get(); }
    static bool Shown(GameObject* ball) {
        auto* image = ball ? ball->GetComponent<engine::Image>() : nullptr;
        return image && image->enabled();
    }
    // The running ball's angle relative to the wheel.
    float RunningAngle() const {
        // Going through the wheel's own space takes its rotation out, so the angle can be compared
        // with a pocket's while both still turn. A running ball must exist.
        return AngleOf(rect->InverseTransformPoint(Running()->transform().position().xy()));
    }

    // Answers `number` and steps until the running ball is gone; the angle it
    // had relative to the wheel in its last frame.
    float LandOn(int number) {
        RouletteEvents::RollEnd(number);
        float last = -1;
        for (int frame = 0; frame < 600 && Running() && !Running()->IsDestroyed(); ++frame) {
            // Read before the step, because the ball may be gone after it.
            last = RunningAngle();
            loop.Step();
        }
        return last;
    }

    engine::testing::Loop loop;
    engine::RecordingBackend* audio = nullptr;
    RectTransform* rect = nullptr;
    RectTransform* holder = nullptr;
    engine::Animator* animator = nullptr;
    RouletteSpin* spin = nullptr;
    int returned = 0;
};

TEST_F(Wheel, StartsWithinItsSpeedRangeAndShowsTheBallOnlyAtFullWidth) {
    // Twenty starts sample the random speed; the last one is the spin that the rest of the test
    // measures.
    for (int spinCount = 0; spinCount < 20; ++spinCount) {
        RouletteEvents::RollStart();
        EXPECT_GE(spin->currentSpeed, 200.f);
        EXPECT_LE(spin->currentSpeed, 300.f);
    }
    float before = spin->transform().localRotation();
    loop.RunFor(0.5);
    EXPECT_EQ(Running(), nullptr);
    float turned = RouletteSpin::Normalized(spin->transform().localRotation() - before);
    // Thirty frames at a speed of 240 turn the wheel by 240 * 30 / 60 = 120 degrees. Even 300
    // gives 150, less than a full turn, so the wrapped angles stay comparable.
    EXPECT_NEAR(turned, RouletteSpin::Normalized(spin->currentSpeed * 30 / 60), 0.5);

    rect->sizeDelta = {900, 900};
    loop.Step(5);
    EXPECT_EQ(Running(), nullptr);
    Grow();
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(Running()->transform().parent(), holder);
    // The ball is laid out for the design width, so at rolling width its distance from the centre
    // and its size scale by the same factor.
    float coef = RouletteSpin::kRollingWidth / RouletteSpin::kDesignWidth;
    EXPECT_NEAR(Running()->transform().localPosition().y, kBallRadius * coef, 0.01);
    EXPECT_NEAR(Running()->transform().localScale().x, coef, 1e-4);

    // The ball runs against the wheel at the wheel's own speed.
    float holderBefore = holder->localRotation();
    loop.Step();
    // The ball turns the other way, hence before minus after. The holder is a child of the wheel,
    // so its local rotation has to make up for the wheel's turn as well: at 240 that is 2 * 240 /
    // 60 = 8 degrees a frame.
    float relative = RouletteSpin::Normalized(holderBefore - holder->localRotation());
    EXPECT_NEAR(relative, 2 * spin->currentSpeed / 60, 0.05);
}

struct Landing {
    std::vector<int> positions;
    int number;
    int pocket;
};

TEST_F(Wheel, BallLandsInThePocketOfTheWinningNumber) {
    // With 5 taken out of the list, a spin on 5 is expected in pocket 5: a number the list does
    // not hold lands in the pocket with that index, here at 360 * 5 / 36 = 50 degrees.
    std::vector<int> withoutFive = kWheel;
    std::erase(withoutFive, 5);
    const std::vector<Landing> cases = {
        {kWheel, 0, 0}, {kWheel, 17, 8}, {kWheel, 26, 36}, {kWheel, 1, 23}, {withoutFive, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("number " + std::to_string(c.number));
        spin->Positions = c.positions;
        Roll();
        float last = LandOn(c.number);
        float pocketAngle = 360.f * c.pocket / static_cast<float>(c.positions.size());
        EXPECT_LT(AngleBetween(last, pocketAngle), RouletteSpin::kLandingWindow);

        ASSERT_NE(Resting(), nullptr);
        EXPECT_TRUE(Shown(Resting()));
        EXPECT_EQ(Resting()->name(), std::to_string(c.pocket));
        // The resting ball hangs on the wheel and not on the holder, whose rotation would carry it
        // away from its pocket.
        EXPECT_EQ(Resting()->transform().parent(), rect);
        Vec2 local = Resting()->transform().localPosition().xy();
        EXPECT_LT(AngleBetween(AngleOf(local), pocketAngle), 0.01);
        // It sat in the pocket from the answer on, and turns with the wheel.
        EXPECT_NEAR(local.Length(),
                    kBallRadius * RouletteSpin::kRollingWidth / RouletteSpin::kDesignWidth, 0.01);
        ASSERT_TRUE(loop.RunUntil([&] { return returned > 0; }, 300));
        returned = 0;
    }
}

TEST_F(Wheel, DeceleratesPerFrameThenTheBallCirclesSlowlyAndTheNoiseFades) {
    for (float speed : {200.f, 300.f}) {
        SCOPED_TRACE(speed);
        Roll();
        // Replaces the random speed by one end of its range, so the number of frames to a
        // standstill can be bounded.
        spin->currentSpeed = speed;
        audio->Clear();
        // Put the ball just past its pocket, so it has a full turn to go.
        holder->SetLocalRotation(RouletteSpin::Normalized(spin->PocketAngle(8) - 10));
        RouletteEvents::RollEnd(17);

        int frames = 0;
        std::vector<float> volumes;
        while (spin->currentSpeed > 0 && frames < 100) {
            loop.Step();
            ++frames;
            volumes.push_back(spin->audioSourceRolling->volume());
        }
        // The answer's own frame already slows it down.
        EXPECT_GE(frames, 8);
        EXPECT_LE(frames, 14);
        // The last reading falls on the frame in which the wheel stops and is left out.
        for (size_t k = 1; k + 1 < volumes.size(); ++k) EXPECT_LT(volumes[k], volumes[k - 1]);
        // The volume starts at 0.5 and follows the share of speed left: from 200, one frame gives
        // about 0.5 * 180 / 200 = 0.45.
        EXPECT_NEAR(volumes.front(), 0.5f * (speed - 20) / speed, 0.05);

        // The wheel is still, the ball circles at 160 degrees per second.
        ASSERT_NE(Running(), nullptr);
        float wheel = spin->transform().localRotation();
        float before = holder->localRotation();
        loop.Step();
        EXPECT_EQ(spin->transform().localRotation(), wheel);
        // With the wheel at rest the holder's rotation is the ball's own, 160 / 60 or about 2.67
        // degrees a frame.
        EXPECT_NEAR(RouletteSpin::Normalized(before - holder->localRotation()), 160.f / 60, 0.01);
        EXPECT_FALSE(spin->audioSourceRolling->isPlaying());
        EXPECT_EQ(audio->Count(engine::RecordingBackend::Kind::OneShot, "roulettePlacing"), 1);

        LandOn(17);
        ASSERT_TRUE(loop.RunUntil([&] { return returned > 0; }, 300));
        returned = 0;
    }
}

TEST_F(Wheel, BlinksTheBallThenChangesStateAndHandsBack) {
    Roll();
    audio->Clear();
    double answered = loop.Clock().Now();
    LandOn(32);
    ASSERT_TRUE(Shown(Resting()));
    auto* picture = Resting()->GetComponent<engine::Image>();
    const Color green{0, 1, 0, 1};
    std::vector<Color> seen;
    double landed = loop.Clock().Now();
    EXPECT_GT(landed, answered);
    // The condition runs as frames pass and doubles as a recorder: seen gets a colour when it
    // differs from the one before. The white the ball starts with is left out, so green comes
    // first.
    ASSERT_TRUE(loop.RunUntil(
        [&] {
            // From the first blink on (the ball may land before the wheel stops).
            bool started = !seen.empty() || !(picture->color == Color::White());
            if (started && (seen.empty() || !(seen.back() == picture->color)))
                seen.push_back(picture->color);
            return returned > 0;
        },
        300));
    EXPECT_EQ(seen, (std::vector<Color>{green, Color::White(), green, Color::White()}));
    EXPECT_EQ(audio->Count(engine::RecordingBackend::Kind::OneShot, "rouletteLightSound"), 2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Closing");
    // 1.1 s of blinking, then the length of the state that was current.
    EXPECT_GE(loop.Clock().Now() - landed, 1.1 + 0.5 - 0.05);
    EXPECT_EQ(returned, 1);
    loop.RunFor(2);
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(Shown(Resting()));

    // The next spin takes the resting ball away.
    RouletteEvents::RollStart();
    loop.Step();
    EXPECT_EQ(Resting(), nullptr);
}

TEST_F(Wheel, AnAnswerBeforeFullWidthStillLandsTheBallFirst) {
    RouletteEvents::RollStart();
    loop.Step();
    RouletteEvents::RollEnd(4);
    // One second brings the wheel to a stop without a running ball, and the hand-back waits
    // because no ball has landed.
    loop.RunFor(1);
    EXPECT_EQ(spin->currentSpeed, 0.f);
    EXPECT_FALSE(Shown(Resting()));
    EXPECT_EQ(returned, 0);

    Grow();
    ASSERT_NE(Running(), nullptr);
    ASSERT_TRUE(loop.RunUntil([&] { return returned > 0; }, 600));
    EXPECT_EQ(Running(), nullptr);
    EXPECT_TRUE(Shown(Resting()));
    EXPECT_EQ(Resting()->name(), "4");
    EXPECT_EQ(Resting()->GetComponent<engine::Image>()->color, Color::White());
}

class ScreenSpin : public RouletteFixture {};

// Offline, from the spin button to the next bets: the screen's own wheel lands
// the ball on the client's answer and the table settles at its balance.
TEST_F(ScreenSpin, TheWheelLandsOnTheAnswerAndTheTableSettles) {
    OpenTable(true);
    Place(10, At("Table/Cells/Item3"));
    ASSERT_EQ(table->Bets.size(), 1u);
    auto* wheel = engine::FindObjectOfType<RouletteSpin>();
    ASSERT_NE(wheel, nullptr);
    int handedBack = 0;
    RouletteEvents::ReturnControll.Add([&] { ++handedBack; });

    Click(UI("SpinButton"));
    ASSERT_TRUE(RunUntil([&] { return wheel->FirstCircle.Get() != nullptr; }, 120));
    EXPECT_EQ(wheel->WheelWidth(), RouletteSpin::kRollingWidth);
    ASSERT_TRUE(RunUntil([&] { return handedBack > 0; }, 1200));
    // The hand-back may come before the table has settled, so the test waits for the roll to end
    // and for input to return before it reads the balance.
    ASSERT_TRUE(RunUntil([&] { return !table->IsRolling() && InputEnabled(); }, 600));

    int number = Roulette::RouletteApi::instance->response.winningNumber;
    ASSERT_NE(wheel->circle.Get(), nullptr);
    // The offline number is random, so the expected pocket is worked out from the answer.
    EXPECT_EQ(wheel->circle->name(), std::to_string(wheel->PocketOf(number)));
    EXPECT_TRUE(wheel->circle->GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(wheel->FirstCircle.Get(), nullptr);
    EXPECT_EQ(handedBack, 1);
    // The table takes over the client's offline balance instead of keeping the 90 left after the
    // stake of 10.
    EXPECT_EQ(player->Balance(), Roulette::RouletteApi::kOfflineBalance);
    EXPECT_EQ(player->Bet(), 0);
    EXPECT_TRUE(table->Bets.empty());
    auto& history = UI("History").transform();
    ASSERT_EQ(history.childCount(), 1);
    EXPECT_EQ(history.GetChild(0)->gameObject().GetComponentInChildren<engine::Text>()->text,
              std::to_string(number));
}

}  // namespace
}  // namespace roulettetest
