/*
 * Stores, edits and samples a curve as one vector of keys ordered by time. Constructors that take
 * keys sort them, and AddKey and MoveKey insert at a searched position, which lets Evaluate use a
 * binary search. Tangents are plain stored numbers: SmoothTangents computes them from the
 * neighbours at the moment of the call, so MoveKey and RemoveKey leave the surrounding slopes as
 * they were.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    Sort();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times give slope 0 instead of a division by zero. From (0, 1) to (2, 5) the slope is
    // 2.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Smooth(std::initializer_list<Keyframe> points) {
    AnimationCurve curve(points);
    for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i);
    return curve;
}

void AnimationCurve::Sort() {
    // Stable, so keys that share a time keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time now lies strictly between the first and last key, so right is neither begin nor end and
    // right - 1 exists.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // stepped
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite weights. Tangents are per second while s runs from 0 to 1, hence the factor dt. At s
    // = 0.5 the values weigh 0.5 each and the tangents 0.125 and -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe{time, value, 0, 0});
    if (index < 0) return index;
    // The new key also changes what its neighbours lie between, so their tangents are recomputed,
    // replacing hand-set ones.
    SmoothTangents(index);
    if (index > 0) SmoothTangents(index - 1);
    if (index + 1 < length()) SmoothTangents(index + 1);
    return index;
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    keys_.erase(keys_.begin() + index);
    // Searched after the erase, so the result is the final index: with keys at 0, 1 and 2, moving
    // key 0 to 1.5 returns 1. Unlike AddKey, an equal time is accepted and goes after the existing
    // key.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) return;
    float slope = 0;
    if (index > 0 && index + 1 < length()) {
        const Keyframe& a = keys_[index - 1];
        const Keyframe& b = keys_[index + 1];
        if (b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
    }
    keys_[index].inTangent = keys_[index].outTangent = slope;
}

}  // namespace engine
