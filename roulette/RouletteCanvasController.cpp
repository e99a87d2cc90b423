/*
 * Turns the first touch into cursor display, panel zoom and bets. Update reads the touch each
 * frame and starts the routines; these keep their progress in the panel's own scale and position,
 * so a zoom can be replaced midway and the next one carries on from there. startPos, taken in
 * Start, is the rest position that both zoom directions measure from.
 */
#include "roulette/RouletteCanvasController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "roulette/DibController.hpp"

using namespace engine;
using Roulette::DibController;
using Roulette::DibSelecting;

namespace {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = delta.Length();
    // Returning the target itself ends the steps exactly on it, without overshoot, and avoids
    // dividing by a zero distance.
    if (distance <= maxDelta || distance == 0) return target;
    return current + delta * (maxDelta / distance);
}

bool Near(Vec3 a, Vec3 b) {
    constexpr float kEpsilon = 1e-3f;
    return (a - b).Length() <= kEpsilon;
}

void ShowCursor(DibController* cursor, bool shown) {
    if (cursor && cursor->image) cursor->image->SetEnabled(shown);
}

}  // namespace

void RouletteCanvasController::Start() {
    startPos = transform().position();
}

void RouletteCanvasController::RestartZoom(Routine routine) {
    zoom_.Stop();
    zoom_ = StartRoutine(std::move(routine));
}

void RouletteCanvasController::Update() {
    touch.reset();
    if (Input::touchCount() > 0) {
        touch = Input::GetTouch(0);
        lastTouchPosition = touch->position;
    }
    DibController* cursor = DibController::current;
    // This return comes before the phases are looked at, so a finger lifted away from the table
    // starts no bet.
    if (!cursor || !cursor->OnGameField) {
        ShowCursor(cursor, false);
        time = kNoTouch;
        RestartZoom(CavasScalignOut());
        return;
    }
    if (!touch) return;
    const double now = Time::GameTime();
    switch (touch->phase) {
        case TouchPhase::Began:
            time = now;
            ShowCursor(cursor, true);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // The finger was already down when the cursor reached the table, so no Began set the
            // clock; the hold is counted from now.
            if (std::isinf(time)) time = now;
            ShowCursor(cursor, true);
            if (now - time > kHoldToZoom) RestartZoom(CavasScalignIn());
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            bet_.Stop();
            bet_ = StartRoutine(Bet());
            break;
    }
}

Routine RouletteCanvasController::Bet() {
    // The cursor is held by Ref because it can be destroyed and replaced while this routine waits.
    Ref<DibController> cursor(DibController::current);
    ShowCursor(cursor.Get(), false);
    if (auto* dib = cursor.Get()) co_await dib->MakeBet();
    time = kNoTouch;
    // Zooming out waits until MakeBet has finished, so this routine does not move the panel under
    // a chip being placed.
    RestartZoom(CavasScalignOut());
}

Routine RouletteCanvasController::CavasScalignIn() {
    Transform& panel = transform();
    for (;;) {
        Vec3 scale = panel.localScale();
        if (scale == Vec3{kZoomInEnd, kZoomInEnd, 1}) co_return;
        DibSelecting::active = false;
        // The shift grows with the zoom: a touch 100 to the right of startPos gives 40 at scale
        // 1.4, and the panel moves left by nearly that much.
        move = {(lastTouchPosition.x - startPos.x) * (scale.x - 1),
                (lastTouchPosition.y - startPos.y) * (scale.y - 1), -startPos.z * (scale.z - 1)};
        scale = MoveTowards(scale, {kZoomedScale, kZoomedScale, 1}, kScaleStep);
        panel.SetLocalScale(scale);
        // Maps the scale to a share of the shift: 0 at scale 1, about 0.985 at 1.4.
        float t = std::clamp((1 / scale.x - 0.71f) / -0.29f + 1, 0.f, 1.f);
        panel.SetPosition(startPos - move * t);
        co_await NextFrame{};
    }
}

Routine RouletteCanvasController::CavasScalignOut() {
    Transform& panel = transform();
    const Vec3 from = panel.position();
    DibSelecting::active = true;
    while (!Near(panel.localScale(), {1, 1, 1}) || !Near(panel.position(), startPos)) {
        DibSelecting::active = true;
        Vec3 scale = MoveTowards(panel.localScale(), {1, 1, 1}, kScaleStep);
        panel.SetLocalScale(scale);
        panel.SetPosition(MoveTowards(panel.position(), startPos, kMoveStep));
        // Runs the other way from zooming in: about 0.015 at scale 1.4 and 1 at scale 1, so the
        // panel is back at startPos when the scale is.
        float t = std::clamp((1 / scale.x - 0.71f) / 0.29f, 0.f, 1.f);
        panel.SetPosition(t >= 1 ? startPos : Vec3::Lerp(from, startPos, t));
        co_await NextFrame{};
    }
}
