#pragma once
// GradualAwardView: the bonus ladder's grid of day tiles, five to a row in a
// vertical scroll area. While enabled it answers three statics: the panel
// opens or closes (ChangePanelState, on `BackPanel`), the tiles are built from
// the server's list (CreatingAwardPanel) with pictures spread evenly over the
// days, and one tile's state changes (ChangeAwardStateAction). The cell size
// follows the width of `_rectForCalculating`; the scroll shows the row of
// the streak's day.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Rewards.hpp"

namespace engine {
class Canvas;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

class GradualAward;
class GradualAwardController;

class GradualAwardView : public engine::Component {
public:
    static constexpr int kColumns = 5;
    static constexpr float kSpacingDivisor = -1.115f;
    static constexpr float kCellAspect = 0.6034082f;

    static inline engine::Hook<void(int, bool)> ChangeAwardStateAction;
    static inline engine::Hook<void(const std::vector<HistoryAward>&, int)> CreatingAwardPanel;
    static inline engine::Hook<void(bool)> ChangePanelState;

    // Scene data.
    GradualAwardController* gradualAwardController = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    engine::RectTransform* _rectForCalculating = nullptr;
    engine::Canvas* _canvasTransform = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::GameObject* BackPanel = nullptr;
    engine::Transform* _rectForInstantiate = nullptr;
    engine::Prefab tile;
    std::vector<std::string> AwardImages;

    std::vector<GradualAward*> gradualAwards;
    int winStreak = 0;

    engine::Vec2 CalculateColumnSize(int count) const;
    void CreatingAwardsPanel(const std::vector<HistoryAward>& historyAwards, int streak);
    void PanelState(bool state);
    void ChangeState(int index, bool state);
    void ScrollToBottom();
    // 1 − floor(winStreak ÷ 5) × 5 ÷ (tiles − 12.5), clamped to 0..1.
    static float ScrollPosition(int winStreak, int tiles);
    // The picture of tile i of `count`: i × pictures ÷ count, multiplied first.
    static int PictureIndex(int i, int count, int pictures);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static inline engine::StaticReset reset_{[] {
        ChangeAwardStateAction.Reset();
        CreatingAwardPanel.Reset();
        ChangePanelState.Reset();
    }};
};
