#pragma once
// SlotMachine::SlotController and ItemController: a reel and its symbol cells.
//
// A reel scrolls without moving its cells: its first child is a spacer whose
// height is the scroll offset (the reel's vertical layout pushes the cells
// down by it). Each time the spacer has grown by one pitch (186) it shrinks
// back by that pitch and every cell takes the picture of the cell above; the
// top cell, above the visible window, gets a random common picture. The
// answer's three pictures are fed in the same way at 205, bottom first, so
// that cells 1, 2 and 3 show top, middle and bottom; then the spacer settles
// back to 0, the reel raises the hub's SlotWasStopedAction and plays the stop
// sound. Reel k turns _stopDelay + nextSlotStopDelay × k seconds of game time
// before it stops by itself; ForcedStop stops it at once, but it keeps
// scrolling filler until the answer is there (SetNeedigItems).
//
// A cell shows its picture; Animate puts an animated copy of the picture's
// template over it (made once, replayed afterwards) until the next turn.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "wire/Slots.hpp"

namespace engine {
class Image;
class Animation;
class Mask;
class RectTransform;
}  // namespace engine

namespace SlotMachine {

class ItemController : public engine::Component {
public:
    engine::Image* Icon = nullptr;
    engine::Animation* anim = nullptr;

    void Animate();
    // Removes the animated copy; true when there was one.
    bool StartNewRoll();
    engine::GameObject* AnimatedCopy() const { return copy_.Get(); }

    void OnEnable() override;

private:
    engine::Ref<engine::GameObject> copy_;
};

class SlotController : public engine::Component {
public:
    static constexpr float kPitch = 186;
    static constexpr float kAnswerPitch = 205;
    static constexpr float kSettleSpeed = 2000;

    // Scene data.
    engine::RectTransform* FirstLayoutElement = nullptr;
    engine::Mask* mask = nullptr;
    float _stopDelay = 1;
    float nextSlotStopDelay = 1;
    float _maxSpeed = 10000;
    int index = 0;

    std::vector<ItemController*> currentlyItems;
    bool Stoped = true;
    bool Response = false;
    int ResponseCount = 0;
    std::vector<std::string> NeedingItems;
    std::vector<ItemController*> ResultItems;

    engine::Routine Init();
    void StartRoll();
    void SetNeedigItems(const std::vector<Item>& column);
    void ForcedStop();
    std::string SlotItemFromGameField(const Item& item) const;
    std::string RandomItem() const;

    float Offset() const;
    bool Settled() const { return settled_; }

private:
    engine::Routine Turning();
    engine::Routine Stopping();
    void NewItemInRolling();
    void FeedIn(const std::string& picture);
    void ShiftDown();
    void SetOffset(float height);
    void SetPicture(ItemController* cell, const std::string& picture);

    engine::RoutineHandle rolling_;
    bool settled_ = true;
};

}  // namespace SlotMachine
