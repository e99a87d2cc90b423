/*
 * Resolves symbols to pictures and pictures to animated templates. Enabling builds the template
 * map from the paired lists; after that, reels ask SpriteOf for answer pictures and RandomCommon
 * for filler, and cells ask TemplateOf when they animate. The lookups report a miss by an empty
 * string or null, which callers must handle.
 */
#include "slots/SlotItemImageController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "slots/Singleton.hpp"

namespace SlotMachine {

void SlotItemImageController::OnEnable() {
    instance = this;
    if (Singleton::instance) Singleton::instance->slotItemImageController = this;
    templates_.clear();
    auto add = [this](const std::vector<std::string>& sprites,
                      const std::vector<engine::Prefab>& items) {
        // Pairs entries up to the shorter list. A sprite name that occurs twice keeps the template
        // added last.
        for (size_t i = 0; i < items.size() && i < sprites.size(); ++i)
            templates_[sprites[i]] = items[i];
    };
    add(CommonSprites, CommonItems);
    add(UncommonSprites, UncommonItems);
    add(RareSprites, RareItems);
    add(EpicSprites, EpicItems);
    add(LegendarySprites, LegendaryItems);
}

void SlotItemImageController::OnDisable() {
    // Another instance may have taken over the pointer, so only its owner clears it.
    if (instance == this) instance = nullptr;
}

std::string SlotItemImageController::SpriteOf(const Item& item) const {
    const std::vector<std::string>* list = nullptr;
    if (item.type == "COMMON")
        list = &CommonSprites;
    else if (item.type == "UNCOMMON")
        list = &UncommonSprites;
    else if (item.type == "RARE")
        list = &RareSprites;
    else if (item.type == "EPIC")
        list =
            item.name.find("ITEM_UNCOMMON") != std::string::npos ? &UncommonSprites : &EpicSprites;
    else if (item.type == "LEGENDARY")
        list = &LegendarySprites;
    if (!list || list->empty()) {
        engine::Log::Error("Item Not Found");
        return {};
    }
    // The uncommon list gives its first picture whatever digit the name ends in.
    if (list == &UncommonSprites) return list->front();
    int digit = 0;
    if (!item.name.empty() && item.name.back() >= '0' && item.name.back() <= '9')
        digit = item.name.back() - '0';
    // ITEM_COMMON_3 gives digit 3 and entry 2; a final 0 gives entry 0. Only the last character
    // counts, so a name ending in 12 gives entry 1.
    size_t index = digit >= 1 ? size_t(digit - 1) : 0;
    if (index >= list->size()) {
        engine::Log::Error("Item Not Found");
        return {};
    }
    return (*list)[index];
}

std::string SlotItemImageController::RandomCommon() const {
    if (CommonSprites.empty()) return {};
    // The index relies on Range leaving out its upper bound.
    return CommonSprites[size_t(engine::Random::Range(0, int(CommonSprites.size())))];
}

const engine::Prefab* SlotItemImageController::TemplateOf(const std::string& sprite) const {
    auto it = templates_.find(sprite);
    // The pointer leads into the map and holds only until OnEnable rebuilds it.
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace SlotMachine
