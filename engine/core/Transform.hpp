#pragma once
// Transform: position, rotation and scale of a GameObject in its parent's
// space, and the object's place among its siblings. 2D: rotation is degrees
// about z, z of position and scale is kept but does not enter the matrix.
//
// The hierarchy itself lives in GameObject (which owns its children); the
// Transform is its geometric view. RectTransform (engine/ui) overrides the
// local position to derive it from anchors and the parent's rectangle.
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    static Affine2D Compose(Vec2 translation, float degrees, Vec2 scale);
};

class Transform : public Component {
public:
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;  // "A/B/C" below this transform
    bool IsChildOf(const Transform& other) const;

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }

private:
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

// While one lives, world matrices and rectangles are worked out once per
// transform and kept: for a pure query over a hierarchy that nothing changes
// meanwhile (a raycast over every graphic). Scopes nest; the outermost clears.
// LocalToWorld and position open one for their own walk up the chain.
class WorldCache {
public:
    WorldCache();
    ~WorldCache();
    WorldCache(const WorldCache&) = delete;
    WorldCache& operator=(const WorldCache&) = delete;

    static bool Active() { return depth_ > 0; }
    // The kept rectangle of `owner`, computed by `compute` the first time.
    static Rect RectOf(const void* owner, Rect (*compute)(const void*));
    // The kept object `owner` leads to (its root canvas), computed the first time.
    static void* PointerOf(const void* owner, void* (*compute)(const void*));

private:
    static inline int depth_ = 0;  // open scopes (the frame-loop thread only)
};

}  // namespace engine
