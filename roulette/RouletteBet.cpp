/*
 * A placed chip that works out its bet from the fields it touches. Trigger contacts collect the
 * covered numbers in BetIndexes and the centres of the widest fields in Largest; FindingPosition
 * waits for those contacts, moves the chip to the middle of the centres and offers it through
 * TryBet. Later moves across the table follow the shared LerpMoveController, so all moving chips
 * advance together.
 */
#include "roulette/RouletteBet.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "roulette/DibController.hpp"
#include "roulette/RouletteController.hpp"
#include "roulette/RouletteEvents.hpp"
#include "roulette/RouletteItems.hpp"

using namespace engine;

void RouletteBet::Awake() {
    gameObject().SetLayer(kLayer);
    if (!image) image = GetComponent<Image>();
    if (!betCollider) betCollider = GetComponent<Collider2D>();
    if (!GetComponent<Rigidbody2D>()) {
        auto& body = gameObject().AddComponent<Rigidbody2D>();
        body.SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (betCollider) betCollider->SetTrigger(true);
}

void RouletteBet::OnEnable() {
    Runtime::fixedStepped.Add(this, &RouletteBet::CountPhysicsStep);
}

void RouletteBet::OnDisable() {
    Runtime::fixedStepped.Remove(this, &RouletteBet::CountPhysicsStep);
}

void RouletteBet::Init(int amount, const Image& picture) {
    Amount = amount;
    if (image) {
        image->sprite = picture.sprite;
        image->color = picture.color;
        image->SetEnabled(false);
    }
}

bool RouletteBet::Covers(int index) const {
    // The binary search needs BetIndexes in ascending order, which OnTriggerEnter2D restores after
    // each field.
    return std::binary_search(BetIndexes.begin(), BetIndexes.end(), index);
}

void RouletteBet::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().layer() != Roulette::kBetFieldLayer) return;
    auto* field = other.GetComponent<Roulette::IReturn>();
    if (!field) return;
    const auto& covered = field->ReturnIndex();
    for (int index : covered)
        if (std::find(BetIndexes.begin(), BetIndexes.end(), index) == BetIndexes.end())
            BetIndexes.push_back(index);
    int size = static_cast<int>(covered.size());
    Vec3 at = other.transform().position();
    // A field with more numbers replaces the centres kept so far, and one of equal size joins
    // them: after fields of 1, 2 and 2 numbers Largest holds the two centres of the latter.
    if (size > largestLenght) {
        Largest = {at};
        largestLenght = size;
    } else if (size == largestLenght) {
        Largest.push_back(at);
    }
    std::sort(BetIndexes.begin(), BetIndexes.end());
}

// "One frame" here also means at least one physics step: contacts are only
// reported by a step, and frames can be shorter than the fixed step.
Routine RouletteBet::FindingPosition() {
    finding_ = true;
    uint64_t steps = physicsSteps_;
    co_await NextFrame();
    co_await WaitUntil([this, steps] { return physicsSteps_ > steps; });
    // No bet field was reported in the step, so the chip lies off the fields and removes itself.
    if (Largest.empty()) {
        Log::Info("Bad Position");
        finding_ = false;
        Destroy(gameObject());
        co_return;
    }
    startPos = transform().position();
    transform().SetPosition(FindMid());
    // The chip now stands elsewhere, so a second step lets contacts at the new place add their
    // numbers before the bet is offered.
    steps = physicsSteps_;
    co_await NextFrame();
    co_await WaitUntil([this, steps] { return physicsSteps_ > steps; });
    finding_ = false;
    if (RouletteEvents::TryBet(this)) {
        if (image) image->SetEnabled(true);
        // With the collider off, an accepted chip meets no further fields and its numbers stay as
        // they were bet.
        if (betCollider) betCollider->SetEnabled(false);
    } else {
        Destroy(gameObject());
    }
}

// A bet on zero alone, index -1, goes to the zero item's own position if that is set. Otherwise
// the centres are averaged: (100, 40) and (140, 40) give (120, 40), with depth 0.
Vec3 RouletteBet::FindMid() const {
    if (BetIndexes.size() == 1 && BetIndexes[0] == -1 && RouletteController::ZeroItemTransform)
        return RouletteController::ZeroItemTransform->position();
    if (Largest.empty()) return transform().position();
    Vec3 sum{};
    for (const Vec3& p : Largest) sum += p;
    float n = static_cast<float>(Largest.size());
    return {sum.x / n, sum.y / n, 0};
}

void RouletteBet::Move(Vec3 target) {
    // Replaces the position saved by FindingPosition, so Replace returns the chip to where this
    // move began.
    startPos = transform().position();
    moveFrom_ = startPos;
    moveTo_ = target;
    moving_ = true;
    if (betCollider) betCollider->SetEnabled(false);
}

void RouletteBet::Replace() {
    moving_ = false;
    transform().SetPosition(startPos);
}

void RouletteBet::Update() {
    if (!moving_) return;
    transform().SetPosition(Vec3::Lerp(moveFrom_, moveTo_, Clamp01(LerpMoveController)));
    // The last step has already put the chip on the target, since progress is clamped to 1.
    if (LerpMoveController >= 1) moving_ = false;
}
