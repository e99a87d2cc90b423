/*
 * Lays out an object's children row by row on a centred grid and gives them draw orders by row.
 * Setters store a value and run AutofitTiles, which asks the virtual TilePosition for each place.
 * The global class at the end overrides just that formula to mirror the grid, so the base layout
 * loop serves both.
 */
#include "ui/GridAutofit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace Project::Utilities::Autofits {

int GridAutofit::ElementCount() const {
    return transform().childCount();
}

engine::Vec3 GridAutofit::TilePosition(int c, int r) const {
    const float sx = elementsSpacing.x, sy = elementsSpacing.y;
    const float X = static_cast<float>(elementsDimensions.x);
    const float Y = static_cast<float>(elementsDimensions.y);
    // The bracket is half the distance between the first and last column centres. With sx = 2 and
    // X = 3 it is 3 - 1 = 2, so columns 0, 1 and 2 land at -2, 0 and 2.
    return {static_cast<float>(c) * sx - (sx * X * 0.5f - sx * 0.5f),
            static_cast<float>(r) * sy - (sy * Y * 0.5f - sy * 0.5f), 0};
}

void GridAutofit::AutofitTiles() {
    const int count = ElementCount();
    for (int r = 0; r < elementsDimensions.y; ++r)
        for (int c = 0; c < elementsDimensions.x; ++c) {
            const int index = ArraysMath::Array2dIndexTo1d(c, r, elementsDimensions.x);
            // Indices rise by one through both loops, so the first one past the children ends the
            // whole layout.
            if (index >= count) return;
            transform().GetChild(index)->SetLocalPosition(TilePosition(c, r));
        }
}

void GridAutofit::SetHorizontalSpacing(float x) {
    elementsSpacing.x = x;
    AutofitTiles();
}

void GridAutofit::SetVerticalSpacing(float y) {
    elementsSpacing.y = y;
    AutofitTiles();
}

bool GridAutofit::SetElementsDimensions(Vector2Int d) {
    // The signs are tested apart from the product, since -2 by -3 would otherwise count as 6
    // cells. Five children refuse 3 by 2, as 5 < 6.
    if (d.x < 0 || d.y < 0 || ElementCount() < d.x * d.y) return false;
    elementsDimensions = d;
    AutofitTiles();
    return true;
}

void GridAutofit::UpdateSortingOrder() {
    const int count = ElementCount();
    for (int i = 0; i < count; ++i) {
        // Guards the division when there are no columns; all children then count as row 0.
        const int row = elementsDimensions.x > 0 ? i / elementsDimensions.x : 0;
        engine::GameObject& element = transform().GetChild(i)->gameObject();
        for (auto* sprite : element.GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->sortingOrder = row * 5;
        // A label is raised just when a Canvas sits on the same object as the Text. In row 1
        // sprites get 5 and such labels 6, still below row 2 at 10.
        for (auto* text : element.GetComponentsInChildren<engine::Text>(true))
            if (auto* layer = text->GetComponent<engine::Canvas>()) {
                layer->overrideSorting = true;
                layer->sortingOrder = row * 5 + 1;
            }
    }
}

}  // namespace Project::Utilities::Autofits

engine::Vec3 GridAutofit::TilePosition(int c, int r) const {
    const float sx = elementsSpacing.x, sy = elementsSpacing.y;
    const float X = static_cast<float>(elementsDimensions.x);
    const float Y = static_cast<float>(elementsDimensions.y);
    // With sx = 2 and X = 3, columns 0, 1 and 2 land at 2, 0 and -2, the reverse of the base
    // class.
    return {(X - 1) / 2 * sx - static_cast<float>(c) * sx,
            (Y - 1) / 2 * sy - static_cast<float>(r) * sy, 0};
}

void GridAutofit::SetHorizonalElementDimesions(int x) {
    // A zero or negative value makes the layout loops run no times, so the children keep their
    // places.
    elementsDimensions.x = x;
    AutofitTiles();
}

void GridAutofit::SetVerticalElementDimesions(int y) {
    elementsDimensions.y = y;
    AutofitTiles();
}
