#pragma once
// RouletteBet: a chip dropped on the table. While its collider is on it
// collects, from every bet field (layer 9) it enters, the indexes that field
// covers and the positions of the largest fields; FindingPosition then snaps
// it to their centre and asks the player to pay for it (TryBet). Once paid
// its collider is off and its numbers are fixed. The table owns its list of
// chips; the chip object itself lives under the chips' holder.
//
// LerpMoveController is the shared progress of the chip moves to the trays
// after a spin: the table runs it from 0 to 1 and every moving chip follows.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/ui/Image.hpp"

class RouletteBet : public engine::Component, public engine::ITriggerHandler2D {
public:
    static inline float LerpMoveController = 0;
    static constexpr int kLayer = 10;

    engine::Image* image = nullptr;
    engine::Collider2D* betCollider = nullptr;
    int Amount = 0;
    std::vector<int> BetIndexes;
    std::vector<engine::Vec3> Largest;
    int largestLenght = 0;
    engine::Vec3 startPos{};

    void Init(int amount, const engine::Image& picture);
    engine::Routine FindingPosition();
    engine::Vec3 FindMid() const;
    // Starts the move to `target` (world position) driven by LerpMoveController.
    void Move(engine::Vec3 target);
    // Back to where it stood before its last move (rebet).
    void Replace();
    bool IsMoving() const { return moving_; }
    bool IsFinding() const { return finding_; }
    bool Covers(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void CountPhysicsStep() { ++physicsSteps_; }

    bool moving_ = false;
    bool finding_ = false;
    uint64_t physicsSteps_ = 0;

    static inline engine::StaticReset reset_{[] { LerpMoveController = 0; }};
    engine::Vec3 moveFrom_{};
    engine::Vec3 moveTo_{};
};
