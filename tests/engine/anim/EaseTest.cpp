/*
 * Checks the easing curves as functions of normalised time, then checks that a tween applies them
 * to the position it writes. The first two tests call EaseValue directly. The last two run a
 * one-second move through the AnimTest fixture, where a frame is worth 0.125 s, so Frames(4) lands
 * on t = 0.5.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.hpp"
#include "engine/anim/Ease.hpp"
#include "engine/anim/Tweens.hpp"

using engine::Ease;
using engine::EaseValue;

TEST(AnimEase, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875. The Back and Elastic rows leave the range
    // 0..1 on purpose, so a clamp inside EaseValue would fail here.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(AnimEase, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on Linear being the first enumerator and InOutBounce the last; an ease added after
    // InOutBounce would be skipped.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
        // Just before the end the curve must already be near one, which catches a curve that only
        // snaps to one at t = 1.
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.999f), 1, 0.1f) << e;
    }
}

// The ease shapes what the tween writes, not just a table.
TEST_F(AnimTest, TweenFollowsItsEase) {
    auto& go = engine::GameObject::Create("Mover");
    engine::Tweens::LocalMoveX(go.transform(), 100, 1).SetEase(Ease::InQuad);
    Frames(4);
    // InQuad gives 0.5 * 0.5 = 0.25 of 100; a linear move would be at 50.
    EXPECT_NEAR(go.transform().localPosition().x, 25, 1e-3f);
    Frames(4);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 100);
}

TEST_F(AnimTest, DefaultEaseIsOutQuad) {
    auto& go = engine::GameObject::Create("Mover");
    engine::Tweens::LocalMoveX(go.transform(), 100, 1);
    Frames(4);
    EXPECT_NEAR(go.transform().localPosition().x, 75, 1e-3f);
}
