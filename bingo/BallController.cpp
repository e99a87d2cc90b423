/*
 * Moves bingo balls by making copies of them and steering each copy to one of two ends. With
 * `inPan` at zero a copy is pushed under physics until FixedUpdate sees it bounce back and puts it
 * in ManController::currentBallsList; with trips owed, Move hands it to ToPan, which switches
 * physics off and flies it along clips built at run time. Clip events come back by name through
 * the messages registered in Awake, and that is where calories are added. MakeCopy is the shared
 * first step of CreateClone, PlayInCreateClone and AddOldBallToPan.
 */
#include "bingo/BallController.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "bingo/Controller.hpp"
#include "bingo/ManController.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Text.hpp"

using engine::Vec2;

namespace Bingo {

namespace {

// Compares by object identity, not by ball number, so two copies with the same number count as
// different balls.
bool Holds(const std::vector<engine::Ref<BallController>>& list, const BallController* ball) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& ref) { return ref.Get() == ball; });
}

}  // namespace

// The message names must match the event names put on the clips in Animate and IE_WinAnimate, or
// the calories of a flight are not counted. The fixed amount comes from the event being delivered,
// with the ball's own number as fallback when there is none.
void BallController::Awake() {
    if (!rect) rect = dynamic_cast<engine::RectTransform*>(&transform());
    RegisterMessage("AddCalories", [this] { AddCalories(); });
    RegisterMessage("AddFixedAmountCalories", [this] {
        const auto* event = engine::AnimationEvent::current();
        AddFixedAmountCalories(event ? event->intParameter : Number());
    });
}

void BallController::SetNumber(int number) {
    number_ = number;
    if (numberLabel) numberLabel->text = std::to_string(number);
}

// Body, collider and `rolling_` change together, because FixedUpdate takes `rolling_` as the sign
// that the ball is still under physics.
void BallController::SetPhysics(bool on) {
    if (rigid) rigid->SetEnabled(on);
    if (collider2d) collider2d->SetEnabled(on);
    rolling_ = on;
}

BallController* BallController::MakeCopy(engine::Transform* parent, Vec2 world, float scale) {
    if (!look || !parent) return nullptr;
    auto& object = engine::Instantiate(look, parent);
    auto* copy = object.GetComponent<BallController>();
    if (!copy) return nullptr;
    copy->BallHolder = BallHolder;
    copy->position = position;
    copy->spawnPoint = spawnPoint;
    copy->PanRect = PanRect;
    copy->BehaviourCurveY = BehaviourCurveY;
    copy->look = look;
    copy->SetNumber(number_);
    copy->SetPhysics(false);
    object.transform().SetPosition({world.x, world.y, 0});
    object.transform().SetLocalScale({scale, scale, 1});
    return copy;
}

// Trips owed move from the original to the copy: with `inPan` 2 the copy gets 2, the original
// drops to 0 and RollingBall is cleared. With 0 the copy becomes RollingBall and gets its physics
// before Move pushes it. If no copy can be made, `inPan` stays as it was, but `parent` is still
// hidden.
BallController* BallController::CreateClone(engine::GameObject* parent) {
    ManController::CurrertBall.Reset();
    if (spawnPoint) position = spawnPoint->position().xy();
    auto* copy = MakeCopy(BallHolder, position, kCopyScale);
    if (copy) {
        copy->transform().SetRotation(transform().rotation());
        copy->inPan = inPan;
        inPan = 0;
        if (copy->inPan == 0) {
            BallController::RollingBall = copy;
            copy->SetPhysics(true);
        } else {
            BallController::RollingBall.Reset();
        }
        copy->Move();
    }
    if (parent) parent->SetActive(false);
    return copy;
}

// The copy starts at the pan itself and owes one trip less: 3 becomes 2, while 1 becomes 0 and no
// flight starts.
void BallController::PlayInCreateClone() {
    if (PanRect) {
        auto* copy = MakeCopy(PanRect, PanRect->position().xy(), kCaughtScale);
        if (copy) {
            copy->inPan = inPan > 0 ? inPan - 1 : 0;
            if (copy->inPan > 0) copy->Move();
            // Move has already listed a copy that still owes trips, so the check prevents a second
            // entry.
            if (!Holds(ManController::ballInPan, copy)) ManController::ballInPan.emplace_back(copy);
        }
    }
    inPan = 0;
    if (auto* holder = gameObject().parent()) holder->SetActive(false);
}

void BallController::Move() {
    if (inPan <= 0) {
        if (!rigid) return;
        rigid->WakeUp();
        rigid->SetVelocity({10, 0});
        rigid->SetAngularVelocity(10);
        // Ten times the screen height, so the push grows with the resolution: a height of 1920
        // gives 19200. It is applied 50 units above the ball's position.
        const float push = static_cast<float>(engine::Screen::height() * 10000 / 1000);
        Vec2 at = transform().position().xy() + Vec2{0, 50};
        rigid->AddForceAtPosition({push, 0}, at);
        return;
    }
    ToPan();
    if (!Holds(ManController::ballInPan, this)) ManController::ballInPan.emplace_back(this);
}

// A negative x speed means the ball has bounced back. The small positive speed set afterwards
// keeps the next step from reacting again, and the list checks stop a ball that is knocked back
// later from joining twice.
void BallController::FixedUpdate() {
    if (!rolling_ || inPan != 0 || !rigid || !rigid->HasBody()) return;
    if (rigid->velocity().x >= 0) return;
    rigid->Sleep();
    rigid->SetVelocity({1, 0});
    if (!Holds(ManController::currentBallsList, this) && !Holds(ManController::ballInPan, this))
        ManController::currentBallsList.emplace_back(this);
}

void BallController::AnchorToPan() {
    SetPhysics(false);
    if (!rect || !PanRect) return;
    Vec2 world = transform().position().xy();
    transform().SetParent(PanRect, true);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    // Changing the anchors can shift the rect, so the saved world point is put back; the flight
    // then starts where the ball was seen.
    transform().SetPosition({world.x, world.y, 0});
}

void BallController::ToPan() {
    AnchorToPan();
    // A call during a flight starts no second routine; the running loop rereads `inPan` and makes
    // the added trips too.
    if (!Animating.IsRunning()) Animating = StartRoutine(Animate());
}

engine::Routine BallController::Animate() {
    co_await engine::NextFrame{};
    while (inPan > 0) {
        // The trip is paid for before it flies, so `inPan` counts trips not yet begun: 2 gives two
        // clips and two calls of AddCalories.
        --inPan;
        auto clip = std::make_shared<engine::AnimationClip>("ToPan", engine::WrapMode::Once);
        if (rect) SetPathToPan(*clip);
        clip->AddEvent(0.9f, "AddCalories");
        // The length is at least 1, which keeps the event at 0.9 inside the clip.
        clip->SetLength(std::max(1.f, clip->length()));
        if (ToPanAnimation) {
            ToPanAnimation->AddClip(clip, "ToPan");
            ToPanAnimation->Play("ToPan");
        } else {
            AddCalories();
        }
        co_await engine::WaitRealtime{clip->length()};
    }
}

void BallController::AddToPan() {
    AddOldBallToPan(Number());
}

void BallController::AddOldBallToPan(int number) {
    if (!PanRect || !BallHolder) return;
    // The copy is made under BallHolder first, so kPanScale is applied in that holder's space
    // before the copy moves under the pan.
    auto* copy = MakeCopy(BallHolder, PanRect->position().xy(), kPanScale);
    if (!copy) return;
    copy->SetNumber(number);
    copy->gameObject().SetActive(true);
    ManController::ballInPan.emplace_back(copy);
    copy->transform().SetParent(PanRect, true);
}

void BallController::AddCalories() {
    ManController::StaticAddCalories(Number());
}

void BallController::AddFixedAmountCalories(int amount) {
    Controller::AddCaloriesWithSplash(amount, Number());
}

void BallController::WinAnimate() {
    StartRoutine(IE_WinAnimate());
}

// From where the ball stands to the pan's anchor: straight across, and down the
// behaviour's curve when it has one (else straight down).
void BallController::SetPathToPan(engine::AnimationClip& clip) const {
    clip.SetCurve("", "anchoredPosition.x",
                  engine::AnimationCurve::Linear(0, rect->anchoredPosition.x, 1, 0));
    // Works on a copy of the curve, so the stored shape stays intact for later flights. The first
    // two keys get new values, the current height and 0, and keep their times.
    engine::AnimationCurve y = BehaviourCurveY;
    if (y.length() >= 2) {
        auto first = y[0];
        first.value = rect->anchoredPosition.y;
        y.MoveKey(0, first);
        auto second = y[1];
        second.value = 0;
        y.MoveKey(1, second);
    } else {
        y = engine::AnimationCurve::Linear(0, rect->anchoredPosition.y, 1, 0);
    }
    clip.SetCurve("", "anchoredPosition.y", y);
}

// Flies like a single trip of Animate while the scale runs to 1. For ball 42 the event carries 42,
// which the handler from Awake passes to AddFixedAmountCalories. The event at 0.9 comes before the
// end of the clip, and so before the ball is destroyed.
engine::Routine BallController::IE_WinAnimate() {
    AnchorToPan();
    auto clip = std::make_shared<engine::AnimationClip>("ToPan", engine::WrapMode::Once);
    float scale = transform().localScale().x;
    clip->SetCurve("", "localScale", engine::AnimationCurve::Linear(0, scale, 1, 1));
    if (rect) {
        SetPathToPan(*clip);
    }
    engine::AnimationEvent event;
    event.time = 0.9f;
    event.functionName = "AddFixedAmountCalories";
    event.intParameter = Number();
    clip->AddEvent(event);
    clip->SetLength(std::max(1.f, clip->length()));
    if (ToPanAnimation) {
        ToPanAnimation->AddClip(clip, "ToPan");
        ToPanAnimation->Play("ToPan");
    } else {
        AddFixedAmountCalories(Number());
    }
    co_await engine::WaitRealtime{clip->length()};
    engine::Destroy(gameObject());
}

}  // namespace Bingo
