/*
 * Turns the number on a reward label into flying coins and a growing balance. StartAnimation reads
 * the label and starts Launch, which starts one Fly per coin, and Landed books each coin. `coins`
 * goes up at launch and down in Landed, so every path a coin can take has to end in Landed once,
 * or the count does not return to zero and the user record is not read again.
 */
#include "rewards/CoinsAwardAnimation.hpp"

#include <cmath>
#include <string>

#include "app/JSonWorker.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "rewards/RewardsRecords.hpp"

using engine::Log;

void CoinsAwardAnimation::Start() {
    StartRoutine(ReadCorners());
}

engine::Routine CoinsAwardAnimation::ReadCorners() {
    co_await engine::NextFrame{};
    if (_rect) {
        _corners = _rect->GetWorldCorners();
        _cornersRead = true;
    }
}

engine::Vec2 CoinsAwardAnimation::StartPoint() const {
    // Before the stored corners are ready they are read live. Corners (0,0), (0,4), (6,4), (6,0)
    // give the centre (3,2).
    auto corners = _cornersRead || !_rect ? _corners : _rect->GetWorldCorners();
    // Bottom-left, top-left, top-right, bottom-right.
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[1].y) / 2};
}

void CoinsAwardAnimation::StartAnimation(engine::Text* label) {
    // A second tap on collect while the coins leave would pay the rest again.
    if (!label || _launching.IsRunning()) return;
    auto amount = Rewards::ReadWholeNumber(label->text);
    if (!amount || *amount < 0) {
        Log::Error("Can't pay the reward label '" + label->text + "': not a whole number of coins");
        return;
    }
    // The division drops the remainder: 250 launches two coins and leaves 50 on the label. Below
    // 100 no coin flies and Launch goes straight to closing the windows.
    _launching = StartRoutine(Launch(engine::Ref<engine::Text>(label), int(*amount / kCoinValue)));
}

engine::Routine CoinsAwardAnimation::Launch(engine::Ref<engine::Text> label, int count) {
    for (int i = 0; i < count; ++i) {
        coins += 1;
        engine::GameObject* made = nullptr;
        if (coin) made = &engine::Instantiate(coin, &transform());
        if (made) {
            made->transform().SetPosition(engine::Vec3(StartPoint()));
            StartRoutine(Fly(engine::Ref<engine::GameObject>(made)));
        } else {
            Landed();
        }
        // The label can be destroyed between launches, so it is looked up each time. Its text is
        // the counter: 300 becomes 200, 100, 0.
        if (auto* text = label.Get()) {
            if (auto left = Rewards::ReadWholeNumber(text->text))
                text->text = std::to_string(*left - kCoinValue);
        }
        co_await engine::WaitRealtime{kLaunchGap};
    }
    for (auto* window : {window1, window2, FortunePanel})
        if (window) window->SetActive(false);
}

engine::Routine CoinsAwardAnimation::Fly(engine::Ref<engine::GameObject> flying) {
    engine::Vec3 from = flying->transform().position();
    float t = 0;
    float spin = 0;
    while (t < 1) {
        co_await engine::NextFrame{};
        auto* object = flying.Get();
        // A coin destroyed in flight still pays its value.
        if (!object) {
            Landed();
            co_return;
        }
        // The cap makes the last step end exactly on the target.
        t = std::min(1.f, t + kFlightSpeed * engine::Time::DeltaTime());
        spin += kSpinSpeed * engine::Time::DeltaTime();
        // Read every frame, so the coin follows a target that moves.
        engine::Vec3 to = coinDestionation ? coinDestionation->position() : from;
        object->transform().SetPosition(engine::Vec3::Lerp(from, to, t));
        auto scale = object->transform().localScale();
        // The cosine squeezes and mirrors the width to look like turning: 0 at a quarter turn, -1
        // at half. Half a second at speed 5 makes 2.5 turns.
        scale.x = std::cos(spin * 6.2831853f);
        object->transform().SetLocalScale(scale);
    }
    engine::Destroy(flying.Get());
    Landed();
}

void CoinsAwardAnimation::Landed() {
    if (auto* worker = app::JSonWorker::instance) {
        worker->EditUserInfo().balance += kCoinValue;
        worker->UserInfoStatus += 1;
    }
    coins -= 1;
    if (coins == 0 && app::JSonWorker::instance) app::JSonWorker::instance->UpdateUserInfo();
}
