#pragma once
// Tweens: making tweens, and the manager that runs them.
//
// Each function starts a tween on its target and returns its handle (see
// Tween.hpp). Targets are held as Refs: a tween whose target is destroyed
// ends quietly (no callbacks). Positions: Move/Jump/Path work in world space,
// LocalMove/LocalJump/LocalPath in the parent's space, AnchoredMove on a
// RectTransform's anchoredPosition. Rotations are degrees about z, turned
// through every degree between (360 is a full turn). Fade changes the alpha
// of an Image/Text (Graphic), a SpriteRenderer or a CanvasGroup.
//
// Kill(target) kills the tweens of that object, and of every component of a
// GameObject given as target (nested ones in sequences too); KillAll kills
// every tween. Complete-on-kill runs OnComplete first. The manager steps all
// tweens once per frame on Runtime::updated with the frame's game time
// (Time::DeltaTime) or, for SetUpdate(true), real time
// (Time::UnscaledDeltaTime). Runtime::Reset kills all without callbacks.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Tween.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Object;
class Transform;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;
class SpriteRenderer;

enum class PathType { Linear, CatmullRom };

namespace Tweens {

Tween Move(Transform& target, Vec3 to, float duration);
Tween MoveX(Transform& target, float x, float duration);
Tween MoveY(Transform& target, float y, float duration);
Tween LocalMove(Transform& target, Vec3 to, float duration);
Tween LocalMoveX(Transform& target, float x, float duration);
Tween LocalMoveY(Transform& target, float y, float duration);
Tween AnchoredMove(RectTransform& target, Vec2 to, float duration);
Tween AnchoredMoveX(RectTransform& target, float x, float duration);
Tween AnchoredMoveY(RectTransform& target, float y, float duration);
Tween SizeDelta(RectTransform& target, Vec2 to, float duration);

Tween Scale(Transform& target, Vec3 to, float duration);
Tween Scale(Transform& target, float to, float duration);  // all three axes
Tween ScaleX(Transform& target, float x, float duration);
Tween ScaleY(Transform& target, float y, float duration);
Tween Rotate(Transform& target, float degrees, float duration);  // world angle
Tween LocalRotate(Transform& target, float degrees, float duration);

// Jumps `numJumps` times on the way to `to`, each arc `jumpPower` high.
Tween Jump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration);
Tween LocalJump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration);
// Through the waypoints from where the target is, at an even speed along the path.
Tween Path(Transform& target, std::vector<Vec3> waypoints, float duration,
           PathType type = PathType::Linear);
Tween LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration,
                PathType type = PathType::Linear);

Tween Fade(Graphic& target, float alpha, float duration);
Tween Fade(SpriteRenderer& target, float alpha, float duration);
Tween Fade(CanvasGroup& target, float alpha, float duration);
Tween ColorTo(Graphic& target, Color to, float duration);
Tween ColorTo(SpriteRenderer& target, Color to, float duration);
Tween FillAmount(Image& target, float to, float duration);

// Any value through a getter and a setter (give a target with SetTarget to
// tie it to an object's life).
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration);
// A number from `from` to `to`, handed to `onValue` each frame.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
Tween DelayedCall(float delay, std::function<void()> callback, bool realTime = false);

engine::Sequence Sequence();

int Kill(const Object& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object& target);
int ActiveCount();  // top-level tweens and sequences not yet killed

// One frame's step of every tween (the animation loop calls it).
void Update();

}  // namespace Tweens
}  // namespace engine
