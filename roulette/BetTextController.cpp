/*
 * Shows a stake as short text and slides the label along with the chips, reading the same shared
 * progress value as they do.
 */
#include "roulette/BetTextController.hpp"

#include "roulette/RouletteBet.hpp"

using namespace engine;

namespace Roulette {

std::string BetTextController::Format(int amount) {
    if (amount < 10000) return std::to_string(amount);
    // 12599 gives 125 tenths and "12.5K"; 10050 gives 100 and "10K", without a decimal.
    int tenths = amount / 100;  // truncated: a label never shows more than is staked
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "K";
}

void BetTextController::SetAmount(int amount) {
    amount_ = amount;
    if (!betText) betText = GetComponent<Text>();
    if (betText) betText->text = Format(amount);
}

// The shared progress has to be back below 1 before the next Update, or the label jumps straight
// to the target.
void BetTextController::Move(Vec3 target) {
    startPos = transform().position();
    moveTo_ = target;
    moving_ = true;
}

void BetTextController::Update() {
    if (!moving_) return;
    transform().SetPosition(
        Vec3::Lerp(startPos, moveTo_, Clamp01(RouletteBet::LerpMoveController)));
    if (RouletteBet::LerpMoveController >= 1) moving_ = false;
}

}  // namespace Roulette
