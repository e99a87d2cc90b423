#pragma once
// Roulette::BetTextController: the stake label beside the chips of one spot
// of the table. Setting Amount shows it: in full below 10000, from 10000 on in
// thousands with the suffix "K" and at most one decimal ("10K", "12.5K").
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"

namespace Roulette {

class BetTextController : public engine::Component {
public:
    engine::Text* betText = nullptr;
    engine::Vec3 startPos{};

    int Amount() const { return amount_; }
    void SetAmount(int amount);
    static std::string Format(int amount);

    // Starts the move to `target` (world), driven by RouletteBet::LerpMoveController.
    void Move(engine::Vec3 target);

    void Update() override;

private:
    int amount_ = 0;
    bool moving_ = false;
    engine::Vec3 moveTo_{};
};

}  // namespace Roulette
