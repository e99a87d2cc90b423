#pragma once
// GridAutofit: places the children of its object on a grid of
// elementsDimensions.x columns by .y rows, `elementsSpacing` apart, centred on
// the object. Child c + r·X sits at column c of row r; children beyond the grid
// are left alone and a grid with fewer children fills what it has. It lays out
// when it starts and on AutofitTiles / ReValidate and every setter.
// UpdateSortingOrder makes lower rows draw over upper ones: sprites of row r
// get order r·5 and text labels (their own canvas layer) r·5 + 1.
//
// Project::Utilities::Autofits::GridAutofit runs rows and columns up from the
// lower-left: child c + r·X goes to (c·sx − (sx·X − sx)/2, r·sy − (sy·Y − sy)/2).
// SetElementsDimensions refuses dimensions the children cannot fill.
// ::GridAutofit (no namespace) is the same grid mirrored: child c + r·X goes
// to ((X−1)/2·sx − c·sx, (Y−1)/2·sy − r·sy), and its dimension setters take
// one axis without the child-count test.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "ui/ArraysMath.hpp"

namespace Project::Utilities::Autofits {

class GridAutofit : public engine::Component {
public:
    engine::Vec2 elementsSpacing{1, 1};
    Vector2Int elementsDimensions{1, 1};

    void AutofitTiles();
    void ReValidate() { AutofitTiles(); }
    void SetHorizontalSpacing(float x);
    void SetVerticalSpacing(float y);
    // False (and nothing changes) when the object has fewer than d.x·d.y children.
    bool SetElementsDimensions(Vector2Int dimensions);
    void UpdateSortingOrder();
    int ElementCount() const;

    void Start() override { AutofitTiles(); }

protected:
    virtual engine::Vec3 TilePosition(int column, int row) const;
};

}  // namespace Project::Utilities::Autofits

class GridAutofit : public Project::Utilities::Autofits::GridAutofit {
public:
    void SetHorizonalElementDimesions(int x);
    void SetVerticalElementDimesions(int y);

protected:
    engine::Vec3 TilePosition(int column, int row) const override;
};
