#pragma once
// SlotMachine::SlotItemImageController: the symbol registry. For each rarity
// the pictures (sprite names) and, entry for entry, the animated templates
// that play them when a line is shown. When enabled it registers itself with
// the hub and maps every picture to its template. It turns a server symbol
// into a picture: the rarity picks the list ("Item Not Found" for a missing
// or unknown type) and a last digit d of the name picks entry d − 1 (entry 0
// without a digit); an epic symbol named like the uncommon one shows the
// uncommon picture.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Slots.hpp"

namespace SlotMachine {

class SlotItemImageController : public engine::Component {
public:
    static inline SlotItemImageController* instance = nullptr;

    // Scene data.
    std::vector<std::string> CommonSprites, UncommonSprites, RareSprites, EpicSprites,
        LegendarySprites;
    std::vector<engine::Prefab> CommonItems, UncommonItems, RareItems, EpicItems, LegendaryItems;

    // The picture of a symbol; empty when there is none.
    std::string SpriteOf(const Item& item) const;
    std::string RandomCommon() const;
    // The animated template of a picture, or null.
    const engine::Prefab* TemplateOf(const std::string& sprite) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<std::string, engine::Prefab> templates_;

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace SlotMachine
