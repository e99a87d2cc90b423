/*
 * Drives one reel through a spin as a chain of routines. StartRoll starts Turning, which scrolls
 * random pictures for the reel's time and then awaits Stopping; ForcedStop replaces Turning with
 * Stopping. Stopping scrolls on until SetNeedigItems has stored the answer and set Response, then
 * feeds in three pictures, settles the strip and reports. Init comes first, because it fills
 * currentlyItems, the cells that every step passes pictures between.
 */
#include "slots/SlotController.hpp"

#include <algorithm>

#include "app/MusicController.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotItemImageController.hpp"

namespace SlotMachine {
namespace {

SlotItemImageController* Registry() {
    if (Singleton::instance && Singleton::instance->slotItemImageController)
        return Singleton::instance->slotItemImageController;
    return SlotItemImageController::instance;
}

}  // namespace

void ItemController::OnEnable() {
    if (!Icon) Icon = GetComponent<engine::Image>();
    if (!anim) anim = gameObject().GetComponentInChildren<engine::Animation>(true);
}

void ItemController::Animate() {
    auto* copy = copy_.Get();
    if (!copy) {
        auto* registry = Registry();
        const engine::Prefab* prefab =
            registry && Icon ? registry->TemplateOf(Icon->sprite) : nullptr;
        // A picture without a template leaves the plain icon showing.
        if (!prefab) return;
        copy = &engine::Instantiate(*prefab, &transform());
        copy_ = copy;
        copy->SetActive(true);
    } else if (auto* player = copy->GetComponent<engine::Animation>()) {
        player->Rewind();
        player->Play();
    }
    copy->transform().SetLocalPosition({0, 0, 0});
    if (Icon) Icon->SetEnabled(false);
}

bool ItemController::StartNewRoll() {
    auto* copy = copy_.Get();
    if (!copy) return false;
    engine::Destroy(*copy);
    copy_.Reset();
    transform().SetLocalScale({1, 1, 1});
    if (Icon) Icon->SetEnabled(true);
    return true;
}

engine::Routine SlotController::Init() {
    currentlyItems.clear();
    const auto& children = gameObject().children();
    // Child 0 is the spacer, so the cells are gathered from child 1 on.
    for (size_t i = 1; i < children.size(); ++i)
        if (auto* cell = children[i]->GetComponent<ItemController>())
            currentlyItems.push_back(cell);
    for (auto* cell : currentlyItems) SetPicture(cell, RandomItem());
    co_await engine::NextFrame{};
}

float SlotController::Offset() const {
    return FirstLayoutElement ? FirstLayoutElement->sizeDelta.y : 0;
}

void SlotController::SetOffset(float height) {
    if (FirstLayoutElement) FirstLayoutElement->sizeDelta.y = height;
}

void SlotController::SetPicture(ItemController* cell, const std::string& picture) {
    if (!cell || !cell->Icon) return;
    cell->Icon->sprite = picture;
    // An empty name turns the icon fully transparent instead of leaving a blank box.
    cell->Icon->color.a = picture.empty() ? 0.f : 1.f;
}

std::string SlotController::RandomItem() const {
    auto* registry = Registry();
    return registry ? registry->RandomCommon() : std::string();
}

std::string SlotController::SlotItemFromGameField(const Item& item) const {
    auto* registry = Registry();
    return registry ? registry->SpriteOf(item) : std::string();
}

void SlotController::ShiftDown() {
    // Runs from the bottom up (3, 2, 1 for four cells), so each cell reads its upper neighbour
    // before that one is overwritten.
    for (size_t i = currentlyItems.size(); i-- > 1;)
        SetPicture(currentlyItems[i], currentlyItems[i - 1]->Icon
                                          ? currentlyItems[i - 1]->Icon->sprite
                                          : std::string());
}

void SlotController::NewItemInRolling() {
    // At 10000 units a second a 1/60 s frame adds about 167: an offset of 100 becomes 267, passes
    // 186 and carries on from 81, so no distance is lost at the swap.
    float height = Offset() + _maxSpeed * engine::Time::DeltaTime();
    if (height >= kPitch) {
        height -= kPitch;
        ShiftDown();
        if (!currentlyItems.empty()) SetPicture(currentlyItems.front(), RandomItem());
    }
    SetOffset(height);
}

void SlotController::FeedIn(const std::string& picture) {
    float height = Offset() + _maxSpeed * engine::Time::DeltaTime();
    if (height >= kAnswerPitch) {
        height -= kAnswerPitch;
        // The picture goes in before the shift, the reverse of NewItemInRolling, so it reaches
        // cell 1 in the same step and three feeds fill cells 1 to 3.
        if (!currentlyItems.empty()) SetPicture(currentlyItems.front(), picture);
        ShiftDown();
        ++ResponseCount;
    }
    SetOffset(height);
}

void SlotController::StartRoll() {
    Stoped = false;
    settled_ = false;
    if (mask) mask->SetEnabled(true);
    rolling_.Stop();
    rolling_ = StartRoutine(Turning());
}

engine::Routine SlotController::Turning() {
    if (!currentlyItems.empty() && currentlyItems.front()->Icon)
        currentlyItems.front()->Icon->SetEnabled(true);
    for (auto* cell : currentlyItems) {
        cell->StartNewRoll();
        co_await engine::NextFrame{};
    }
    const double start = engine::Time::GameTime();
    // The clock starts after the cells are cleared; with the default delays reel 4 turns 1 + 1 × 4
    // = 5 seconds.
    const double turning = _stopDelay + nextSlotStopDelay * static_cast<float>(index);
    while (engine::Time::GameTime() - start < turning) {
        NewItemInRolling();
        co_await engine::NextFrame{};
    }
    co_await Stopping();
}

void SlotController::ForcedStop() {
    // Stoped is set as soon as Stopping begins, so a second press, or one before any roll, does
    // nothing.
    if (Stoped) return;
    rolling_.Stop();
    rolling_ = StartRoutine(Stopping());
}

engine::Routine SlotController::Stopping() {
    Stoped = true;
    while (!Response) {
        NewItemInRolling();
        co_await engine::NextFrame{};
    }
    while (ResponseCount < 3) {
        // Counts 0, 1, 2 pick entries 2, 1, 0. The count rises only when FeedIn passes a pitch, so
        // one entry may be offered for several frames.
        FeedIn(NeedingItems.size() == 3 ? NeedingItems[size_t(2 - ResponseCount)] : std::string());
        co_await engine::NextFrame{};
    }
    ResponseCount = 0;
    Response = false;
    while (Offset() > 0) {
        SetOffset(std::max(0.f, Offset() - kSettleSpeed * engine::Time::DeltaTime()));
        if (Offset() > 0) co_await engine::NextFrame{};
    }
    if (mask) mask->SetEnabled(false);
    // With the mask off, cell 0 above the window would be seen, so its icon is hidden until
    // Turning shows it again.
    if (!currentlyItems.empty() && currentlyItems.front()->Icon)
        currentlyItems.front()->Icon->SetEnabled(false);
    // Set before the action is raised, so a listener that asks Settled() already gets true.
    settled_ = true;
    Singleton::SlotWasStopedAction();
    if (auto* music = app::MusicController::instance) music->PlayOn(nullptr, music->StopSlot);
}

void SlotController::SetNeedigItems(const std::vector<Item>& column) {
    NeedingItems.clear();
    for (const Item& item : column) NeedingItems.push_back(SlotItemFromGameField(item));
    // Pads a short column with empty pictures and cuts a long one, which gives Stopping the three
    // entries it indexes.
    NeedingItems.resize(3);
    ResultItems.clear();
    for (size_t i = 1; i <= 3 && i < currentlyItems.size(); ++i)
        ResultItems.push_back(currentlyItems[i]);
    Response = true;
}

}  // namespace SlotMachine
