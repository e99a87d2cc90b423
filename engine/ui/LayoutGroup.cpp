/*
 * Positions the child rectangles of a UI object as a grid, row or column, and repeats the work
 * only when its inputs change. LateUpdate hashes the settings, the object's size and the
 * participating children, and compares this with the hash stored by the last rebuild. A rebuild
 * first lets an enabled ContentSizeFitter resize the object, then has the subclass lay out the
 * children within that size, then stores the new hash. The layouts work in coordinates running
 * right and down from the top left corner, which Place converts to anchors and pivots.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace engine {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
}
uint64_t Mix(uint64_t h, float v) {
    return Mix(h, static_cast<uint64_t>(std::bit_cast<uint32_t>(v)));
}
uint64_t Mix(uint64_t h, Vec2 v) {
    return Mix(Mix(h, v.x), v.y);
}

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// Throws std::bad_cast when the transform is not a RectTransform, so Signature and Rebuild test
// with a pointer cast before using it.
RectTransform& LayoutGroup::Self() const {
    return dynamic_cast<RectTransform&>(transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> result;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&child->transform());
        if (!rt) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout)
            continue;
        result.push_back(rt);
    }
    return result;
}

Vec2 LayoutGroup::ChildSize(const RectTransform& child) const {
    Vec2 size = child.size();
    if (auto* e = child.gameObject().GetComponent<LayoutElement>(); e && e->enabled()) {
        // A negative preference means unset, while 0 is a real size: a 100 x 40 child with
        // preferredWidth 60 and preferredHeight -1 counts as 60 x 40.
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

// x and y locate the child's top left corner, measured right and down from the parent's. With both
// anchors on one point sizeDelta is the size itself, and the position is that of the pivot with y
// pointing up: x 10, y 20, size 100 x 40 and a centred pivot give (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {x + size.x * child.pivot.x, -y - size.y * (1 - child.pivot.y)};
}

uint64_t LayoutGroup::Signature() const {
    if (!dynamic_cast<RectTransform*>(&transform())) return 1;
    uint64_t h = Mix(0xcbf29ce484222325ULL, FieldSignature());
    h = Mix(h, Self().size());
    h = Mix(Mix(Mix(h, padding.left), padding.right), Mix(Mix(h, padding.top), padding.bottom));
    h = Mix(h, static_cast<uint64_t>(childAlignment));
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        h = Mix(Mix(h, static_cast<uint64_t>(fitter->horizontalFit) + 7),
                static_cast<uint64_t>(fitter->verticalFit) + 11);
    // A child's anchoredPosition is left out, so moving a child alone causes no rebuild.
    for (auto* child : LayoutChildren()) {
        h = Mix(h, static_cast<uint64_t>(child->gameObject().InstanceId()));
        h = Mix(Mix(h, ChildSize(*child)), child->pivot);
        h = Mix(Mix(h, child->anchorMin), child->anchorMax);
    }
    return h | 1;  // 0 means dirty
}

void LayoutGroup::Rebuild() {
    if (!dynamic_cast<RectTransform*>(&transform())) return;
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        Vec2 preferred = PreferredSize();
        if (fitter->horizontalFit == FitMode::PreferredSize)
            Self().SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
        if (fitter->verticalFit == FitMode::PreferredSize)
            Self().SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
    }
    Layout();
    // Taken after the layout because Place changes child sizes and anchors that are hashed; an
    // earlier value could differ at the next LateUpdate and cause another rebuild.
    signature_ = Signature();
}

void LayoutGroup::LateUpdate() {
    if (Signature() != signature_) Rebuild();
}

// ------------------------------------------------------------------ grid

uint64_t GridLayoutGroup::FieldSignature() const {
    uint64_t h = Mix(Mix(17, cellSize), spacing);
    h = Mix(h, static_cast<uint64_t>(startCorner) * 31 + static_cast<uint64_t>(startAxis));
    return Mix(Mix(h, static_cast<uint64_t>(constraint)), static_cast<uint64_t>(constraintCount));
}

namespace {

// Cells that fit (or are fixed) along each axis, before clamping to the children.
void CellCounts(const GridLayoutGroup& g, Vec2 size, int n, int& countX, int& countY) {
    int fixed = std::max(1, g.constraintCount);
    // A run of k cells has k - 1 gaps, so one spacing is added before dividing: 320 wide with cell
    // 100 and spacing 10 gives 330 / 110 = 3. The 0.001 absorbs rounding when the cells fit
    // exactly, and a pitch of zero or less returns INT_MAX instead of being divided by.
    auto fit = [](float extent, float cell, float space) {
        if (cell + space <= 0) return INT_MAX;
        return std::max(1,
                        static_cast<int>(std::floor((extent + space + 0.001f) / (cell + space))));
    };
    auto rowsFor = [n](int per) {
        return std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(per) - 0.001f)));
    };
    if (g.constraint == GridConstraint::FixedColumnCount) {
        countX = fixed;
        countY = rowsFor(fixed);
    } else if (g.constraint == GridConstraint::FixedRowCount) {
        countY = fixed;
        countX = rowsFor(fixed);
    } else {
        countX = fit(size.x - g.padding.horizontal(), g.cellSize.x, g.spacing.x);
        countY = fit(size.y - g.padding.vertical(), g.cellSize.y, g.spacing.y);
    }
}

}  // namespace

// Reduces the counts to what n children can use: 4 fixed columns and 3 children along a horizontal
// axis give 3 columns. The results drive the block's alignment and the corner mirroring, while
// Layout still wraps by the unreduced count.
void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    int countX = 1, countY = 1;
    CellCounts(*this, Self().size(), n, countX, countY);
    int count = std::max(1, n);
    auto linesFor = [count](int per) {
        return std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(per))));
    };
    if (startAxis == GridAxis::Horizontal) {
        columns = std::clamp(countX, 1, count);
        rows = std::clamp(countY, 1, linesFor(countX));
    } else {
        rows = std::clamp(countY, 1, count);
        columns = std::clamp(countX, 1, linesFor(countY));
    }
}

// With 3 fixed columns, 7 children need 3 rows, so cells of 100 x 50 with spacing 10 ask for 320 x
// 170 plus padding. An empty group with fixed columns or a flexible shape has 0 rows, and its
// height is the padding alone.
Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        rows = static_cast<int>(std::ceil(n / static_cast<float>(columns) - 0.001f));
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = static_cast<int>(std::ceil(n / static_cast<float>(rows) - 0.001f));
    } else {
        // Flexible: the columns that fit the current width decide the rows.
        int dummy = 0;
        GridShape(n, columns, dummy);
        rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, columns)) - 0.001f));
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 0);
    return {padding.horizontal() + columns * cellSize.x + (columns - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Layout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    GridShape(n, columns, rows);
    int countX = 1, countY = 1;
    CellCounts(*this, Self().size(), n, countX, countY);
    int perMain = std::max(1, startAxis == GridAxis::Horizontal ? countX : countY);

    Vec2 required{columns * cellSize.x + (columns - 1) * spacing.x,
                  rows * cellSize.y + (rows - 1) * spacing.y};
    Vec2 size = Self().size();
    Vec2 align = AnchorFraction(childAlignment);  // x from the left, y from the bottom
    // Alignment decides how free space is split: 400 available, 320 required and a fraction of 0.5
    // start the block 40 past the left padding. A block that is too large gives a negative share
    // and overflows by the same fractions.
    float startX = padding.left + (size.x - padding.horizontal() - required.x) * align.x;
    float startY = padding.top + (size.y - padding.vertical() - required.y) * (1 - align.y);
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

    for (int i = 0; i < n; ++i) {
        // With perMain 3, child 5 lands at x 2, y 1 along a horizontal start axis and at x 1, y 2
        // along a vertical one; mirroring from the right in 3 columns turns x 2 into 0.
        int x = startAxis == GridAxis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == GridAxis::Horizontal ? i / perMain : i % perMain;
        if (fromRight) x = columns - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        Place(*children[i], startX + (cellSize.x + spacing.x) * x,
              startY + (cellSize.y + spacing.y) * y, cellSize);
    }
}

// -------------------------------------------------------- row and column

uint64_t HorizontalOrVerticalLayoutGroup::FieldSignature() const {
    uint64_t flags = (childControlWidth ? 1 : 0) | (childControlHeight ? 2 : 0) |
                     (childForceExpandWidth ? 4 : 0) | (childForceExpandHeight ? 8 : 0) |
                     (reverseArrangement ? 16 : 0) | (vertical_ ? 32 : 0);
    return Mix(Mix(23, spacing), flags);
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    int main = vertical_ ? 1 : 0;
    float along = 0, across = 0;
    for (auto* c : children) {
        Vec2 s = ChildSize(*c);
        along += Axis(s, main);
        across = std::max(across, Axis(s, 1 - main));
    }
    // The subtraction is unsigned and would wrap with no children, hence the test.
    if (!children.empty()) along += spacing * (children.size() - 1);
    Vec2 result = main == 0 ? Vec2{along, across} : Vec2{across, along};
    return result + Vec2{padding.horizontal(), padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::Layout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    // Only the local list is reversed; the hierarchy keeps its order.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    int main = vertical_ ? 1 : 0, cross = 1 - main;
    Vec2 size = Self().size();
    Vec2 align = AnchorFraction(childAlignment);
    // Fractions measured from the left and from the top, the directions children go.
    float alignOn[2] = {align.x, 1 - align.y};
    float start[2] = {padding.left, padding.top};
    float inner[2] = {size.x - padding.horizontal(), size.y - padding.vertical()};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    int n = static_cast<int>(children.size());

    std::vector<Vec2> sizes;
    for (auto* c : children) {
        Vec2 s = control[0] || control[1] ? ChildSize(*c) : c->size();
        // Gives equal shares of what the gaps leave: 320 inside, 3 children and spacing 10 make
        // (320 - 20) / 3 = 100 each, whatever their own sizes.
        if (control[main] && expand[main])
            (main == 0 ? s.x : s.y) = std::max(0.f, (inner[main] - spacing * (n - 1)) / n);
        if (control[cross])
            (cross == 0 ? s.x : s.y) =
                expand[cross] ? inner[cross] : std::min(Axis(s, cross), inner[cross]);
        sizes.push_back(s);
    }
    float total = spacing * (n - 1);
    for (auto& s : sizes) total += Axis(s, main);
    float surplus = inner[main] - total;
    // Expanding without control spreads the free space as slots around the children.
    float slotExtra = !control[main] && expand[main] && surplus > 0 ? surplus / n : 0;
    // With slots the free space is already handed out per child, so the start is not shifted.
    // Without padding, 400 inside, three children of 100 and spacing 20 leave 60, or 20 per slot;
    // centred, the children start at 10, 150 and 290. Without slots the whole line moves instead,
    // by 30 when centred.
    float pos = start[main] + (slotExtra > 0 ? 0 : surplus * alignOn[main]);

    for (int i = 0; i < n; ++i) {
        Vec2 s = sizes[i];
        float along = pos + slotExtra * alignOn[main];
        float across = start[cross] + (inner[cross] - Axis(s, cross)) * alignOn[cross];
        if (main == 0)
            Place(*children[i], along, across, s);
        else
            Place(*children[i], across, along, s);
        pos += Axis(s, main) + slotExtra + spacing;
    }
}

}  // namespace engine
