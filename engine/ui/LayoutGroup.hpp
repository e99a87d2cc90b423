#pragma once
// Layout groups: place the active children of their object in a grid, a row
// or a column. Rebuild() lays out at once; otherwise a group lays out in its
// LateUpdate when something it depends on changed since the last layout (its
// fields, its size, the set, order, activity or size of its children), so a
// child moved by a tween stays where the tween put it until then. Laid-out
// children get anchors and pivot-relative positions from the group's upper-left
// corner (anchors {0,1}). A child with a LayoutElement that sets ignoreLayout
// is left alone. A ContentSizeFitter on the group's object resizes it to the
// group's preferred size on each rebuild (scroll lists).
#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // < 0: the child's current width
    float preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Rebuild();
    void SetDirty() { signature_ = 0; }
    // The size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;

    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;

protected:
    virtual void Layout() = 0;
    virtual uint64_t FieldSignature() const = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform& Self() const;
    // Places a child's rectangle with its upper-left corner at (x, y) from the
    // group's upper-left corner (y grows downwards), with the given size.
    static void Place(RectTransform& child, float x, float y, Vec2 size);
    Vec2 ChildSize(const RectTransform& child) const;

private:
    uint64_t Signature() const;
    uint64_t signature_ = 0;
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for a number of children at the current size.
    void GridShape(int childCount, int& columns, int& rows) const;
    Vec2 PreferredSize() const override;

protected:
    void Layout() override;
    uint64_t FieldSignature() const override;
};

// A row (horizontal) or a column (vertical). With childControl* a child's size
// on that axis is set: to an equal share of the free space with
// childForceExpand*, else to its preferred size (LayoutElement) or current size.
// Without childControl*, childForceExpand* spreads the children over the free
// space keeping their sizes.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Layout() override;
    uint64_t FieldSignature() const override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
