/*
 * Builds the grid of day tiles and keeps it in step with the controller, which reaches it through
 * three static hooks that are set only while this view is enabled. CreatingAwardsPanel replaces
 * all tiles, remembers the streak and scrolls to it; ChangeState later updates single tiles using
 * that remembered streak. Tiles are found by their position in gradualAwards, counted from 0.
 */
#include "rewards/GradualAwardView.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "rewards/GradualAward.hpp"
#include "rewards/GradualAwardController.hpp"

using engine::Log;

void GradualAwardView::OnEnable() {
    ChangeAwardStateAction = [this](int index, bool state) { ChangeState(index, state); };
    CreatingAwardPanel = [this](const std::vector<HistoryAward>& awards, int streak) {
        CreatingAwardsPanel(awards, streak);
    };
    ChangePanelState = [this](bool state) { PanelState(state); };
}

void GradualAwardView::OnDisable() {
    ChangeAwardStateAction.Reset();
    CreatingAwardPanel.Reset();
    ChangePanelState.Reset();
}

void GradualAwardView::Start() {
    if (grid) grid->cellSize = CalculateColumnSize(kColumns);
}

engine::Vec2 GradualAwardView::CalculateColumnSize(int count) const {
    // With nothing to measure, the grid keeps its present cell size.
    if (!_rectForCalculating || count <= 0) return grid ? grid->cellSize : engine::Vec2{};
    auto screenX = [](float viewportX) {
        if (auto* camera = engine::Camera::main())
            return camera->ViewportToScreenPoint({viewportX, 0, 0}).x;
        return viewportX * float(engine::Screen::width());
    };
    float xMax = screenX(_rectForCalculating->anchorMax.x);
    float xMin = screenX(_rectForCalculating->anchorMin.x);
    float scale = _canvasTransform ? _canvasTransform->scaleFactor() : 1;
    // The anchors are fractions of the view, and dividing by the scale turns pixels into canvas
    // units. Anchors 0.1 and 0.9 on a 1080 pixel wide screen span 864 pixels, or 576 units at
    // scale 1.5.
    float width = (xMax - xMin) / scale;
    float spacing = 0;
    if (grid) {
        width -= grid->padding.left + grid->padding.right;
        spacing = grid->spacing.x;
    }
    float cellWidth = width / float(count) + spacing / kSpacingDivisor;
    return {cellWidth, cellWidth / kCellAspect};
}

int GradualAwardView::PictureIndex(int i, int count, int pictures) {
    if (count <= 0 || pictures <= 0) return 0;
    // Spreads the pictures evenly in order: seven tiles with three pictures get 0, 0, 0, 1, 1, 2,
    // 2. As i is below count, the result stays below `pictures`; the 64-bit product avoids
    // overflow.
    return int(int64_t(i) * pictures / count);
}

void GradualAwardView::CreatingAwardsPanel(const std::vector<HistoryAward>& historyAwards,
                                           int streak) {
    winStreak = streak;
    // Old tiles go first, so a second call replaces the ladder instead of adding to it.
    for (auto* old : gradualAwards)
        if (old) engine::Destroy(old->gameObject());
    gradualAwards.clear();
    int count = int(historyAwards.size());
    for (int i = 0; i < count && tile; ++i) {
        auto& object =
            engine::Instantiate(tile, _rectForInstantiate ? _rectForInstantiate : &transform());
        auto* award = object.GetComponent<GradualAward>();
        if (!award) continue;
        const auto& entry = historyAwards[size_t(i)];
        // The number has to be set before State and the Today test, which both compare it with the
        // streak.
        award->SetIndex(i + 1);
        award->SetAmount(entry.award.wonBonus);
        award->State(entry.awardAvailable, streak);
        if (award->AwardImage && !AwardImages.empty())
            award->AwardImage->sprite =
                AwardImages[size_t(PictureIndex(i, count, int(AwardImages.size())))];
        if (streak == award->Index()) award->Today();
        gradualAwards.push_back(award);
    }
    if (gradualAwardController) gradualAwardController->SetEnabled(true);
    // The layout is rebuilt before scrolling because the scroll position is relative to the
    // content's size.
    if (grid) grid->Rebuild();
    ScrollToBottom();
}

float GradualAwardView::ScrollPosition(int streak, int tiles) {
    // A streak short of one full row gives 1, and each full row moves the position by an equal
    // share. The half in 12.5 keeps the divisor from being zero. With 12 tiles or fewer it is
    // negative, the result is 1 or more, and the clamp holds it at 1.
    float position =
        1.f - std::floor(float(streak) / kColumns) * (kColumns / (float(tiles) - 12.5f));
    return std::clamp(position, 0.f, 1.f);
}

void GradualAwardView::ScrollToBottom() {
    float position = ScrollPosition(winStreak, int(gradualAwards.size()));
    Log::Info("Scroll position " + std::to_string(position));
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(position);
}

void GradualAwardView::PanelState(bool state) {
    if (BackPanel) BackPanel->SetActive(state);
}

void GradualAwardView::ChangeState(int index, bool state) {
    // Also covers a change that arrives before any tiles are built. The negative test comes before
    // the conversion to size_t.
    if (index < 0 || size_t(index) >= gradualAwards.size() || !gradualAwards[size_t(index)]) return;
    gradualAwards[size_t(index)]->State(state, winStreak);
}
