/*
 * Builds tweens as TweenCore objects, keeps them in one list and steps that list once a frame. A
 * factory function wraps its target in a getter and a setter, puts them in a core and hands it to
 * Register, which lists it. Update later calls Advance on the core, whose Startup reads the start
 * value and whose Apply writes each eased value through the setter. Killing only marks a core;
 * Update drops marked cores, and those a sequence has taken over, at the end of its pass, so walks
 * that look for live tweens skip both kinds.
 */
#include "engine/anim/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/AnimationLoop.hpp"
#include "engine/anim/TweenCore.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

using detail::TweenCore;

// ----------------------------------------------------------------- tween kinds

template <class T>
class ValueTween final : public TweenCore {
public:
    // Called at startup, not at creation, and again by ChangeEnd with snap. T needs addition,
    // subtraction and multiplication by a float.
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};
    // Set when startValue was filled in beforehand, so Startup keeps it instead of asking the
    // getter.
    bool startGiven = false;

    // Refuses a value whose type is not exactly T, because the untyped pointer is cast without any
    // other check. Before the start only endValue changes and Startup resolves a relative one;
    // after it, that has to happen here. With start 2 and a relative value of 4 the end becomes 6,
    // or 7.5 if snap first moves the start to a current 3.5.
    bool ChangeEnd(const void* value, const std::type_info& type, bool snap) override {
        if (type != typeid(T)) return false;
        endValue = *static_cast<const T*>(value);
        // Must come before the relative step below, which measures from the new start.
        if (startedUp && snap) startValue = getter();
        if (startedUp && relative) endValue = startValue + endValue;
        return true;
    }

protected:
    void Startup() override {
        if (!startGiven) startValue = getter();
        // From here on endValue is absolute. A second run on the same core would add the start
        // again.
        if (relative) endValue = startValue + endValue;
    }
    // Eased is not clamped, so an overshooting ease carries the value past its end. For an
    // Incremental tween from 0 to 10, loop 2 at eased 0.5 has base 20 and sets 25; other loop
    // types would set 5.
    void Apply(float eased, int loop) override {
        T change = endValue - startValue;
        T base = loopType == LoopType::Incremental ? startValue + change * float(loop) : startValue;
        setter(base + change * eased);
    }
};

// Moves in a straight line from start to end and adds a row of equal parabolic hops to y.
class JumpTween final : public TweenCore {
public:
    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    Vec3 startValue{}, endValue{};
    float power = 0;
    int jumps = 1;

protected:
    void Startup() override {
        startValue = getter();
        if (relative) endValue = startValue + endValue;
    }
    // The whole part of eased × jumps is the number of finished hops, the fraction is the place
    // within the current one. With 2 jumps and power 3, eased 0.25 gives arc 0.5 and a lift of 3 ×
    // 4 × 0.5 × 0.5 = 3, the top of the first hop; eased 0.5 gives arc 0, a landing.
    void Apply(float eased, int /*loop*/) override {
        Vec3 p = startValue + (endValue - startValue) * eased;
        float f = eased * jumps;
        float arc = f - std::floor(f);
        // An ease that overshoots would otherwise begin an extra hop beyond either end; there the
        // target just slides along the line.
        if (eased >= 1 || eased <= 0) arc = 0;
        p.y += power * 4 * arc * (1 - arc);
        setter(p);
    }
};

// Uniform Catmull-Rom spline between p1 and p2: u = 0 gives exactly p1 and u = 1 exactly p2. The
// outer points only shape the tangents, which are (p2 - p0) / 2 at p1 and (p3 - p1) / 2 at p2, so
// neighbouring segments join without a kink.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

// Follows a line or curve through its waypoints. Startup measures the path into a table, and Apply
// turns eased progress into a distance, looks that up and asks At for the point.
class PathTween final : public TweenCore {
public:
    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    std::vector<Vec3> waypoints;
    PathType type = PathType::Linear;

protected:
    void Startup() override {
        Vec3 start = getter();
        points_.assign(1, start);
        // Relative waypoints are each offsets from the start, not from the waypoint before: from x
        // = 5, offsets 1 and 2 give 6 and 7.
        for (auto p : waypoints) points_.push_back(relative ? start + p : p);
        // Arc-length table: (curve parameter, distance) pairs, so the
        // target moves at an even speed whatever the spacing of the points.
        const int steps = type == PathType::Linear ? 1 : 16;
        // Both tables open with a zero entry for the start, so a curve of two segments has 2 × 16
        // + 1 = 33 entries. They must stay equally long, since Apply uses one index for both.
        params_.assign(1, 0.f);
        lengths_.assign(1, 0.f);
        Vec3 last = start;
        for (size_t seg = 0; seg + 1 < points_.size(); ++seg)
            for (int i = 1; i <= steps; ++i) {
                // The whole part names the segment and the fraction the place in it, so 1.5 is
                // halfway through the second segment.
                float u = static_cast<float>(seg) + static_cast<float>(i) / steps;
                Vec3 p = At(u);
                // Distances are summed along straight chords between samples: exact for a linear
                // path, and slightly short for a curve.
                lengths_.push_back(lengths_.back() + Vec3::Distance(last, p));
                params_.push_back(u);
                last = p;
            }
    }
    // Finds the table interval that holds the wanted distance and interpolates the parameter
    // inside it. On a linear path with lengths 0, 3, 4, eased 0.5 means distance 2, which falls in
    // the first interval at 2/3, so the target stands two thirds along the first segment.
    void Apply(float eased, int /*loop*/) override {
        // Without waypoints, or with all points in one place, there is no distance to look up; the
        // target is put on the last point. This also keeps At from being called with fewer than
        // two points.
        if (points_.size() < 2 || lengths_.back() <= 0) {
            if (!points_.empty()) setter(points_.back());
            return;
        }
        // Eases that overshoot are held at the ends, since the path has no points beyond them.
        float d = std::clamp(eased, 0.f, 1.f) * lengths_.back();
        auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
        // Distance 0 finds entry 0, which has no entry before it, so the index is raised to 1.
        size_t i = std::clamp<size_t>(it - lengths_.begin(), 1, lengths_.size() - 1);
        float span = lengths_[i] - lengths_[i - 1];
        // Repeated points make intervals of length zero; taking their far end avoids dividing by
        // zero.
        float f = span > 0 ? (d - lengths_[i - 1]) / span : 1;
        setter(At(params_[i - 1] + (params_[i] - params_[i - 1]) * f));
    }

private:
    // Needs at least two points, or last - 1 wraps around or names a missing segment.
    Vec3 At(float u) const {
        size_t last = points_.size() - 1;
        // The final parameter equals the index of the last point, where no segment begins. With
        // three points, u = 2 becomes segment 1 with f = 1.
        size_t seg = std::min(static_cast<size_t>(std::max(0.f, u)), last - 1);
        float f = std::clamp(u - static_cast<float>(seg), 0.f, 1.f);
        Vec3 p1 = points_[seg], p2 = points_[seg + 1];
        if (type == PathType::Linear) return p1 + (p2 - p1) * f;
        // At either end of the path the missing neighbour is replaced by the end point itself.
        Vec3 p0 = seg > 0 ? points_[seg - 1] : p1;
        Vec3 p3 = seg + 2 <= last ? points_[seg + 2] : p2;
        return CatmullRom(p0, p1, p2, p3, f);
    }

    // The start position followed by the waypoints, all absolute; filled by Startup.
    std::vector<Vec3> points_;
    std::vector<float> params_, lengths_;
};

// ---------------------------------------------------------------------- manager

struct Manager {
    // Owns the listed cores. A core added to a sequence stays here until the next sweep in Update,
    // while the sequence holds its own share of it.
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // True while Update runs, so that a callback calling Update does not step everything twice.
    bool updating = false;
};

// Built on first use, so it exists however early during static initialisation it is asked for.
Manager& manager() {
    static Manager m;
    return m;
}

// The list is moved out before anything is killed, so the walk has its own copy of the pointers
// and a tween registered meanwhile lands in the emptied manager list. The clear is there because a
// moved-from vector has no promised contents.
StaticReset reset{[] {
    auto list = std::move(manager().tweens);
    manager().tweens.clear();
    for (auto& t : list) t->KillQuietly();
}};

// The single way into the manager's list. A negative duration becomes 0, and a null target leaves
// the tween tied to no object.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core, Object* target,
                                    float duration) {
    AnimationLoop::EnsureHooked();
    core->duration = std::max(0.f, duration);
    if (target) core->SetTarget(target);
    manager().tweens.push_back(core);
    return core;
}

// T is named by the caller and the target type deduced. Nothing is read from the target here, so a
// tween with a delay starts from wherever the target is by then.
template <class T, class Target>
Tween MakeValue(Target& target, std::function<T()> getter, std::function<void(T)> setter, T to,
                float duration) {
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = to;
    return Tween(Register(core, &target, duration));
}

// As MakeValue but with no target, so the tween does not end with any object unless one is set
// later, and Kill by object does not find it.
template <class T>
Tween MakeFree(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = to;
    return Tween(Register(core, nullptr, duration));
}

// Reads and writes through a Ref, so a late call after the target died is harmless.
template <class C, class T>
std::function<T()> Get(C& target, T (*read)(const C&)) {
    // The read function is a plain pointer, so only lambdas without captures fit. They cannot take
    // part in template deduction, which is why callers passing one spell out both types.
    return [ref = Ref<C>(target), read] {
        C* c = ref.Get();
        return c ? read(*c) : T{};
    };
}
template <class C, class T>
std::function<void(T)> Set(C& target, void (*write)(C&, T)) {
    return [ref = Ref<C>(target), write](T v) {
        if (C* c = ref.Get()) write(*c, v);
    };
}

Vec3 WorldPos(const Transform& t) {
    return t.position();
}
void SetWorldPos(Transform& t, Vec3 v) {
    t.SetPosition(v);
}
Vec3 LocalPos(const Transform& t) {
    return t.localPosition();
}
void SetLocalPos(Transform& t, Vec3 v) {
    t.SetLocalPosition(v);
}

// Works for any component with a color member. Only alpha is written, so something else may change
// red, green and blue while the fade runs.
template <class C>
Tween FadeColor(C& target, float alpha, float duration) {
    return MakeValue<float>(
        target, [ref = Ref<C>(target)] { return ref ? ref->color.a : 0.f; },
        [ref = Ref<C>(target)](float a) {
            if (ref) ref->color.a = a;
        },
        alpha, duration);
}

// Writes all four channels, alpha included, so it competes with a FadeColor running on the same
// component.
template <class C>
Tween TweenColor(C& target, Color to, float duration) {
    return MakeValue<Color>(
        target, [ref = Ref<C>(target)] { return ref ? ref->color : Color{}; },
        [ref = Ref<C>(target)](Color c) {
            if (ref) ref->color = c;
        },
        to, duration);
}

Tween MakeJump(Transform& target, bool world, Vec3 to, float power, int jumps, float duration) {
    auto core = std::make_shared<JumpTween>();
    core->getter = world ? Get(target, WorldPos) : Get(target, LocalPos);
    core->setter = world ? Set(target, SetWorldPos) : Set(target, SetLocalPos);
    core->endValue = to;
    core->power = power;
    // Zero jumps would make the arc vanish and turn the jump into a plain move.
    core->jumps = std::max(1, jumps);
    return Tween(Register(core, &target, duration));
}

Tween MakePath(Transform& target, bool world, std::vector<Vec3> waypoints, float duration,
               PathType type) {
    auto core = std::make_shared<PathTween>();
    core->getter = world ? Get(target, WorldPos) : Get(target, LocalPos);
    core->setter = world ? Set(target, SetWorldPos) : Set(target, SetLocalPos);
    core->waypoints = std::move(waypoints);
    core->type = type;
    return Tween(Register(core, &target, duration));
}

// The second id makes a GameObject match tweens on its components. Tweens without a target keep
// ids of 0 and are ruled out first.
bool Matches(const TweenCore& t, uint64_t id) {
    return t.hasTarget && (t.targetId == id || t.targetObjectId == id);
}

// Kills what the predicate accepts and returns the number of kills. A matching sequence counts
// once and its children are not examined; otherwise its children are tested one by one. `complete`
// reaches only top-level matches, nested ones being killed without completing.
template <class Pred>
int KillWhere(Pred pred, bool complete) {
    auto& list = manager().tweens;
    int count = 0;
    // Tweens made by kill callbacks are appended after this point and are left alone. Indices are
    // used because such an append may reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        TweenCore* top = list[i].get();
        if (top->killed || top->parent) continue;
        if (pred(*top)) {
            top->Kill(complete);
            ++count;
            continue;
        }
        // Matches are gathered first and killed after the visit, so no sequence is changed while
        // it is being walked. The weak pointers cover a kill whose callbacks destroy or kill a
        // later match.
        std::vector<std::weak_ptr<TweenCore>> nested;
        top->ForEachTween([&](TweenCore& t) {
            if (&t != top && !t.killed && pred(t)) nested.push_back(t.weak_from_this());
        });
        for (auto& w : nested)
            if (auto t = w.lock(); t && !t->killed) {
                t->Kill(false);
                ++count;
            }
    }
    return count;
}

}  // namespace

namespace Tweens {

Tween Move(Transform& target, Vec3 to, float duration) {
    return MakeValue<Vec3>(target, Get(target, WorldPos), Set(target, SetWorldPos), to, duration);
}
// The setter reads the position afresh and replaces x alone, so MoveX and MoveY can run on one
// target together without undoing each other. The other single-axis tweens work in the same way.
Tween MoveX(Transform& target, float x, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.position().x; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 p = t.position();
                                  t.SetPosition({v, p.y, p.z});
                              }),
        x, duration);
}
Tween MoveY(Transform& target, float y, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.position().y; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 p = t.position();
                                  t.SetPosition({p.x, v, p.z});
                              }),
        y, duration);
}
Tween LocalMove(Transform& target, Vec3 to, float duration) {
    return MakeValue<Vec3>(target, Get(target, LocalPos), Set(target, SetLocalPos), to, duration);
}
Tween LocalMoveX(Transform& target, float x, float duration) {
    return MakeValue<float>(
        target,
        Get<Transform, float>(target, [](const Transform& t) { return t.localPosition().x; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 p = t.localPosition();
                                  t.SetLocalPosition({v, p.y, p.z});
                              }),
        x, duration);
}
Tween LocalMoveY(Transform& target, float y, float duration) {
    return MakeValue<float>(
        target,
        Get<Transform, float>(target, [](const Transform& t) { return t.localPosition().y; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 p = t.localPosition();
                                  t.SetLocalPosition({p.x, v, p.z});
                              }),
        y, duration);
}
Tween AnchoredMove(RectTransform& target, Vec2 to, float duration) {
    return MakeValue<Vec2>(
        target,
        Get<RectTransform, Vec2>(target, [](const RectTransform& t) { return t.anchoredPosition; }),
        Set<RectTransform, Vec2>(target, [](RectTransform& t, Vec2 v) { t.anchoredPosition = v; }),
        to, duration);
}
Tween AnchoredMoveX(RectTransform& target, float x, float duration) {
    return MakeValue<float>(
        target,
        Get<RectTransform, float>(target,
                                  [](const RectTransform& t) { return t.anchoredPosition.x; }),
        Set<RectTransform, float>(target,
                                  [](RectTransform& t, float v) { t.anchoredPosition.x = v; }),
        x, duration);
}
Tween AnchoredMoveY(RectTransform& target, float y, float duration) {
    return MakeValue<float>(
        target,
        Get<RectTransform, float>(target,
                                  [](const RectTransform& t) { return t.anchoredPosition.y; }),
        Set<RectTransform, float>(target,
                                  [](RectTransform& t, float v) { t.anchoredPosition.y = v; }),
        y, duration);
}
Tween SizeDelta(RectTransform& target, Vec2 to, float duration) {
    return MakeValue<Vec2>(
        target,
        Get<RectTransform, Vec2>(target, [](const RectTransform& t) { return t.sizeDelta; }),
        Set<RectTransform, Vec2>(target, [](RectTransform& t, Vec2 v) { t.sizeDelta = v; }), to,
        duration);
}

Tween Scale(Transform& target, Vec3 to, float duration) {
    return MakeValue<Vec3>(
        target, Get<Transform, Vec3>(target, [](const Transform& t) { return t.localScale(); }),
        Set<Transform, Vec3>(target, [](Transform& t, Vec3 v) { t.SetLocalScale(v); }), to,
        duration);
}
Tween Scale(Transform& target, float to, float duration) {
    // Calls the Vec3 overload, so all axes reach the same end even if they start unequal.
    return Scale(target, Vec3{to, to, to}, duration);
}
Tween ScaleX(Transform& target, float x, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.localScale().x; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 s = t.localScale();
                                  t.SetLocalScale({v, s.y, s.z});
                              }),
        x, duration);
}
Tween ScaleY(Transform& target, float y, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.localScale().y; }),
        Set<Transform, float>(target,
                              [](Transform& t, float v) {
                                  Vec3 s = t.localScale();
                                  t.SetLocalScale({s.x, v, s.z});
                              }),
        y, duration);
}
// The angle is interpolated as an ordinary number, with no shortest way round: from a reading of
// 350 to 10 it turns back through 340 degrees.
Tween Rotate(Transform& target, float degrees, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.rotation(); }),
        Set<Transform, float>(target, [](Transform& t, float v) { t.SetRotation(v); }), degrees,
        duration);
}
Tween LocalRotate(Transform& target, float degrees, float duration) {
    return MakeValue<float>(
        target, Get<Transform, float>(target, [](const Transform& t) { return t.localRotation(); }),
        Set<Transform, float>(target, [](Transform& t, float v) { t.SetLocalRotation(v); }),
        degrees, duration);
}

Tween Jump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration) {
    return MakeJump(target, true, to, jumpPower, numJumps, duration);
}
Tween LocalJump(Transform& target, Vec3 to, float jumpPower, int numJumps, float duration) {
    return MakeJump(target, false, to, jumpPower, numJumps, duration);
}
Tween Path(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type) {
    return MakePath(target, true, std::move(waypoints), duration, type);
}
Tween LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration, PathType type) {
    return MakePath(target, false, std::move(waypoints), duration, type);
}

// Graphic and SpriteRenderer go through their color's alpha, while a CanvasGroup has an alpha
// field of its own.
Tween Fade(Graphic& target, float alpha, float duration) {
    return FadeColor(target, alpha, duration);
}
Tween Fade(SpriteRenderer& target, float alpha, float duration) {
    return FadeColor(target, alpha, duration);
}
Tween Fade(CanvasGroup& target, float alpha, float duration) {
    return MakeValue<float>(
        target, Get<CanvasGroup, float>(target, [](const CanvasGroup& g) { return g.alpha; }),
        Set<CanvasGroup, float>(target, [](CanvasGroup& g, float v) { g.alpha = v; }), alpha,
        duration);
}
Tween ColorTo(Graphic& target, Color to, float duration) {
    return TweenColor(target, to, duration);
}
Tween ColorTo(SpriteRenderer& target, Color to, float duration) {
    return TweenColor(target, to, duration);
}
Tween FillAmount(Image& target, float to, float duration) {
    return MakeValue<float>(
        target, Get<Image, float>(target, [](const Image& i) { return i.fillAmount; }),
        Set<Image, float>(target, [](Image& i, float v) { i.fillAmount = v; }), to, duration);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
    return MakeFree<float>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return MakeFree<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return MakeFree<Vec3>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration) {
    return MakeFree<Color>(std::move(getter), std::move(setter), to, duration);
}

// The start is known now, so startGiven keeps Startup from calling the getter; it is still
// supplied because ChangeEnd with snap calls it. An empty onValue is accepted and the tween merely
// runs.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto core = std::make_shared<ValueTween<float>>();
    core->getter = [from] { return from; };
    core->setter = [fn = std::move(onValue)](float v) {
        if (fn) fn(v);
    };
    core->startValue = from;
    core->startGiven = true;
    core->endValue = to;
    return Tween(Register(core, nullptr, duration));
}

// A bare TweenCore of duration 0 whose Apply does nothing: the delay is the wait and completion is
// the call. A negative delay counts as 0, yet the callback waits for a later frame, as Update
// skips tweens made in the current one.
Tween DelayedCall(float delay, std::function<void()> callback, bool realTime) {
    auto core = std::make_shared<TweenCore>();
    core->delay = std::max(0.f, delay);
    core->realTime = realTime;
    core->onComplete = std::move(callback);
    return Tween(Register(core, nullptr, 0));
}

// The return type is qualified because the plain name means this function here. The sequence
// starts at length 0 and grows with its items.
engine::Sequence Sequence() {
    return engine::Sequence(Register(std::make_shared<detail::SequenceCore>(), nullptr, 0));
}

int Kill(const Object& target, bool complete) {
    const uint64_t id = target.InstanceId();
    return KillWhere([id](const TweenCore& t) { return Matches(t, id); }, complete);
}

int Kill(std::string_view id, bool complete) {
    // Tweens that were given no id are excluded, so an empty id kills nothing.
    return KillWhere([id](const TweenCore& t) { return !t.id.empty() && t.id == id; }, complete);
}

int KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

// Looks inside sequences as well. Only killed tweens are passed over, so a paused one still
// counts.
bool IsTweening(const Object& target) {
    const uint64_t id = target.InstanceId();
    bool found = false;
    for (auto& top : manager().tweens) {
        if (top->killed || top->parent) continue;
        top->ForEachTween([&](TweenCore& t) {
            if (!t.killed && Matches(t, id)) found = true;
        });
        if (found) return true;
    }
    return false;
}

int ActiveCount() {
    return static_cast<int>(std::count_if(manager().tweens.begin(), manager().tweens.end(),
                                          [](auto& t) { return !t->killed && !t->parent; }));
}

// Steps the tweens that were listed when the pass began. Those made this frame wait for the next,
// so none is advanced by time that passed before it existed.
void Update() {
    auto& m = manager();
    if (m.updating) return;
    m.updating = true;
    const int64_t frame = Time::FrameCount();
    const float gameDt = Time::DeltaTime();
    const float realDt = Time::UnscaledDeltaTime();
    // Nothing is erased during the pass, so the cores stay owned by the list
    // even when a callback makes new tweens (those start next frame).
    const size_t n = m.tweens.size();
    // The second bound matters if the list shrinks during the pass, as the reset does to it.
    for (size_t i = 0; i < n && i < m.tweens.size(); ++i) {
        TweenCore* t = m.tweens[i].get();
        if (t->killed || t->parent || t->createdFrame == frame) continue;
        // Tested before the step, so a tween whose target has died runs no callbacks.
        if (!t->TargetAlive()) {
            t->KillQuietly();
            continue;
        }
        t->Advance(t->realTime ? realDt : gameDt);
    }
    // Dropping a nested core does not destroy it, because its sequence's item still shares
    // ownership.
    std::erase_if(m.tweens, [](const auto& t) { return t->killed || t->parent; });
    m.updating = false;
}

}  // namespace Tweens
}  // namespace engine
