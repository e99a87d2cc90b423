#pragma once
// SlotMachine::ItemsAmountView: the pay table. When it starts it asks for the
// table (SlotMachineAPI::IE_GetAmounts) and shows each answer: the symbol
// pictures of each rarity and, per line length (THREE, FOUR, FIVE), the
// prize of the common, rare, epic and legendary lines and the epic free
// spins. An entry with another count logs "AmountCount: " and is not shown.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "wire/Slots.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace SlotMachine {

class ItemsAmountView : public engine::Component {
public:
    std::vector<engine::Image*> CommonImage;
    engine::Image* RareImage = nullptr;
    engine::Image* EpicImage = nullptr;
    engine::Image* LegendaryImage = nullptr;
    std::vector<engine::Text*> CommonAmountLabels, RareAmountLabels, EpicAmountLabels,
        LegendaryAmountLabels, EpicSpinsLabels;

    // 0, 1, 2 for "THREE", "FOUR", "FIVE"; -1 otherwise.
    static int GetCount(const std::string& count);
    void SetAmounts(const Amounts& amounts);

    void Start() override;
    void OnDisable() override;
};

}  // namespace SlotMachine
