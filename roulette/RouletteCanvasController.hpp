#pragma once
// RouletteCanvasController: the touch handling of the table panel. While the
// chip cursor is over the table, a finger that comes down shows the cursor's
// picture; held for more than half a second it zooms the panel towards 1.4
// about the touched point (chip buttons off meanwhile); lifting it drops the
// chip (the cursor's MakeBet) and zooms back out to scale 1 at the panel's
// starting position. Away from the table the cursor's picture is hidden and
// the panel zooms out. One zoom routine runs at a time; each start replaces
// the previous one.
#include <limits>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Input.hpp"

class RouletteCanvasController : public engine::Component {
public:
    static constexpr double kNoTouch = std::numeric_limits<double>::infinity();
    static constexpr double kHoldToZoom = 0.5;
    static constexpr float kZoomedScale = 1.4f;
    static constexpr float kZoomInEnd = 1.2f;
    static constexpr float kScaleStep = 0.02f;
    static constexpr float kMoveStep = 20;

    engine::Vec3 startPos{};
    engine::Vec3 move{};
    std::optional<engine::Touch> touch;
    double time = kNoTouch;
    engine::Vec2 lastTouchPosition{};

    engine::Routine CavasScalignIn();
    engine::Routine CavasScalignOut();
    engine::Routine Bet();
    bool Zooming() const { return zoom_.IsRunning(); }

    void Start() override;
    void Update() override;

private:
    void RestartZoom(engine::Routine routine);

    engine::RoutineHandle zoom_;
    engine::RoutineHandle bet_;
};
