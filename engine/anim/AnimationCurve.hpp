#pragma once
// AnimationCurve: a float function of time given by keyframes. Between two
// keys the curve is a cubic Hermite segment shaped by the left key's
// outTangent and the right key's inTangent (slopes, value per second); before
// the first key and after the last it holds the end value. Keys stay sorted
// by time. Clips use curves for their properties; tweens may use one as ease.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: starts and ends softly.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Through the given (time, value) points with automatic smooth tangents.
    static AnimationCurve Smooth(std::initializer_list<Keyframe> points);

    float Evaluate(float time) const;

    // Inserts a key; returns its index (-1 when a key already sits at that time).
    int AddKey(Keyframe key);
    int AddKey(float time, float value);  // tangents made smooth with its neighbours
    // Replaces key `index`; returns its new index after re-sorting (-1 if out of range).
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    // Tangents of key `index` from its neighbours: the slope between them
    // (flat at the curve's ends).
    void SmoothTangents(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[index]; }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
