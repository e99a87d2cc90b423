#pragma once
// The chip cursor and the chip buttons.
//
// Roulette::DibSelecting is a chip button of one value: a click makes a new
// chip cursor of its value (the old one is destroyed) and moves the shared
// arrow under the button. The static `active` says whether chip buttons take
// touches (the zoomed table switches them off); each button applies it to its
// collider every frame.
//
// Roulette::DibController is the chip cursor (at most one, `current`): it
// follows the first touch, knows through its layer-8 trigger whether it is
// over the table surface (layer 11, OnGameField) and over a bet field
// (layer 9, CanMakeBet), and MakeBet drops a placed chip there. While a popup
// is open or a spin runs it can place nothing. The table's touch handling shows its picture
// while the finger is down and calls MakeBet when it is lifted.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace Roulette {

inline constexpr int kCursorLayer = 8;
inline constexpr int kBetFieldLayer = 9;
inline constexpr int kTableLayer = 11;

class DibController : public engine::Component, public engine::ITriggerHandler2D {
public:
    static inline DibController* current = nullptr;

    int amount = 0;
    engine::Image* image = nullptr;  // hidden = the component disabled
    engine::BoxCollider2D* collider = nullptr;
    engine::Prefab betTemplate;  // builds a placed chip (RouletteBet with image and collider)
    engine::Transform* betsHolder = nullptr;
    bool OnGameField = false;
    bool CanMakeBet = false;

    void Init(int amount, const engine::Image& picture, engine::Transform* betsHolder);
    engine::Routine MakeBet();
    engine::Routine MoveDib();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Touching(engine::Collider2D& other, bool on);

    static inline engine::StaticReset reset_{[] { current = nullptr; }};
};

class DibSelecting : public engine::Component {
public:
    static inline bool active = true;

    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    engine::Prefab dibTemplate;  // builds a chip cursor (DibController with image and collider)
    engine::Transform* BetsHolder = nullptr;
    int amount = 1;
    engine::Collider2D* collider = nullptr;
    engine::Transform* Arrow = nullptr;

    void SelectDib();

    void Start() override;
    void Update() override;

private:
    static inline engine::StaticReset reset_{[] { active = true; }};
};

}  // namespace Roulette
