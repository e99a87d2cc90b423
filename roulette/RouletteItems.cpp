/*
 * Turns contacts between the chip cursor and the bet fields into highlight requests, and works out
 * which indexes each field covers. OnEnable stores the result of the virtual BuildArray, and the
 * trigger handlers pass that stored list to the hub's show and hide hooks. A later change to index
 * or to the table's colours therefore has no effect until the field is enabled again.
 */
#include "roulette/RouletteItems.hpp"

#include "engine/core/GameObject.hpp"
#include "roulette/DibController.hpp"
#include "roulette/RouletteController.hpp"
#include "roulette/RouletteEvents.hpp"

using namespace engine;

namespace Roulette {

namespace {

bool CursorVisible(Collider2D& other) {
    auto* cursor = other.GetComponent<DibController>();
    return cursor && cursor->image && cursor->image->enabled();
}

}  // namespace

void IReturn::OnEnable() {
    gameObject().SetLayer(kBetFieldLayer);
    arrayRouletteItems = BuildArray();
}

void IReturn::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().layer() != kCursorLayer) return;
    if (CursorVisible(other)) RouletteEvents::ShowRouletteItems(arrayRouletteItems);
}

// Checked again during the contact because the cursor's picture can be switched off without the
// cursor leaving the field, which raises no exit.
void IReturn::OnTriggerStay2D(Collider2D& other) {
    if (other.gameObject().layer() != kCursorLayer) return;
    if (CursorVisible(other))
        RouletteEvents::ShowRouletteItems(arrayRouletteItems);
    else
        RouletteEvents::HideRouletteItems(arrayRouletteItems);
}

void IReturn::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject().layer() != kCursorLayer) return;
    RouletteEvents::HideRouletteItems(arrayRouletteItems);
}

Image* ChosenItem::LightImage() const {
    return Light ? Light : GetComponent<Image>();
}

// Changes only the alpha, so the image keeps its tint.
void ChosenItem::ShowElement(bool on) {
    if (auto* light = LightImage()) light->color.a = on ? 0.5f : 0.f;
}

void ZeroController::ShowElement(bool on) {
    Image* light = Light ? Light : GetComponent<Image>();
    if (light) light->color = on ? Color::White() : Color{1, 1, 1, 0};
}

std::vector<int> StreetController::BuildArray() const {
    // Zero's street repeats -1 so that its size still ranks as a street.
    if (index == -1) return {-1, -1, -1};
    return {index, index + 1, index + 2};
}

std::vector<int> ColumnController::BuildArray() const {
    std::vector<int> out;
    for (int k = 0; k < 12; ++k) out.push_back(index + 3 * k);
    return out;
}

std::vector<int> DozenController::BuildArray() const {
    std::vector<int> out;
    for (int k = 0; k < 12; ++k) out.push_back(index + k);
    return out;
}

// Index 1 gives 1, 3, ... 35, the numbers 2, 4, ... 36.
std::vector<int> PairController::BuildArray() const {
    std::vector<int> out;
    for (int k = 0; k < 18; ++k) out.push_back(index + 2 * k);
    return out;
}

std::vector<int> HalfController::BuildArray() const {
    std::vector<int> out(18, 0);
    if (index == 0)
        for (int k = 0; k < 18; ++k) out[k] = k;
    else if (index == 1)
        for (int k = 0; k < 18; ++k) out[k] = 35 - k;
    return out;
}

std::vector<int> ColorContoller::BuildArray() const {
    RouletteController* table = gameObject().GetComponentInParent<RouletteController>();
    if (!table) table = RouletteController::instance;
    if (!table) table = FindObjectOfType<RouletteController>(true);
    std::vector<int> out;
    if (!table) return out;
    // The match is exact, so entries in Colors must equal these constants; a near shade is left
    // out.
    Color wanted = index == 1 ? RouletteController::Red : RouletteController::Black;
    for (size_t k = 0; k < table->Colors.size(); ++k)
        if (table->Colors[k] == wanted) out.push_back(static_cast<int>(k));
    return out;
}

}  // namespace Roulette
