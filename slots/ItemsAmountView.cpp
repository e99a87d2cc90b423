/*
 * Fills labels and pictures from a pay-table answer that arrives as an event. Start launches the
 * request on the API component, and SetAmounts then places each amount by the name of its count,
 * not by its position in the list. Labels, images and sprites that are not there are passed over,
 * so a partly wired screen shows what it can.
 */
#include "slots/ItemsAmountView.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotItemImageController.hpp"
#include "slots/SlotMachineAPI.hpp"

namespace SlotMachine {
namespace {

// Callers must pass a slot of 0 or more, since just the upper bound is checked here.
void Write(const std::vector<engine::Text*>& labels, int slot, int value) {
    if (slot < int(labels.size()) && labels[size_t(slot)])
        labels[size_t(slot)]->text = std::to_string(value);
}

void Picture(engine::Image* image, const std::vector<std::string>& sprites, size_t i) {
    if (image && i < sprites.size()) image->sprite = sprites[i];
}

}  // namespace

void ItemsAmountView::Start() {
    if (SlotMachineAPI::instance)
        SlotMachineAPI::instance->StartRoutine(SlotMachineAPI::instance->IE_GetAmounts());
    Singleton::SetAmountsAction.Add(this, &ItemsAmountView::SetAmounts);
}

void ItemsAmountView::OnDisable() {
    Singleton::SetAmountsAction.Remove(this, &ItemsAmountView::SetAmounts);
}

int ItemsAmountView::GetCount(const std::string& count) {
    for (int i = 0; i < 3; ++i)
        if (count == kCountNames[size_t(i)]) return i;
    return -1;
}

void ItemsAmountView::SetAmounts(const Amounts& amounts) {
    // Without the registry the pictures stay as they were, but the amounts are still written.
    if (auto* registry = SlotItemImageController::instance) {
        for (size_t i = 0; i < CommonImage.size(); ++i)
            Picture(CommonImage[i], registry->CommonSprites, i);
        Picture(RareImage, registry->RareSprites, 0);
        Picture(EpicImage, registry->EpicSprites, 0);
        Picture(LegendaryImage, registry->LegendarySprites, 0);
    }
    auto show = [](const std::vector<ItemAmount>& list, const std::vector<engine::Text*>& labels,
                   const std::vector<engine::Text*>* spins) {
        // At most three entries are read, and an unknown count uses up one of them. A FIVE entry
        // in first place still goes to label 2, and a repeated count overwrites the earlier value.
        for (size_t j = 0; j < 3 && j < list.size(); ++j) {
            int slot = GetCount(list[j].count);
            if (slot < 0) {
                engine::Log::Error("AmountCount: " + list[j].count);
                continue;
            }
            Write(labels, slot, list[j].wonAmount);
            if (spins) Write(*spins, slot, list[j].freeSpins);
        }
    };
    show(amounts.COMMON, CommonAmountLabels, nullptr);
    show(amounts.RARE, RareAmountLabels, nullptr);
    show(amounts.EPIC, EpicAmountLabels, &EpicSpinsLabels);
    show(amounts.LEGENDARY, LegendaryAmountLabels, nullptr);
}

}  // namespace SlotMachine
