/*
 * Stores a clip's curves and events, and applies them to an object tree. ClipBinding looks up the
 * curve targets once and repeats that when the clip's version changes. Sample takes clip-local
 * time, as WrapClipTime returns it, while FireEvents takes the unwrapped playhead times, because
 * it must tell one loop from the next. Events go out through DispatchAnimationEvent, which
 * publishes the current one for handlers to read.
 */
#include "engine/anim/AnimationClip.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationProperties.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Set only while a message is being delivered; handlers must not keep the pointer afterwards.
const AnimationEvent* currentEvent = nullptr;

// A frame of a tiny looping clip must not spin forever.
constexpr int64_t kMaxCyclesPerStep = 1000;

GameObject* Resolve(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

const AnimationEvent* AnimationEvent::current() {
    return currentEvent;
}

void AnimationClip::SetCurve(std::string relativePath, std::string property, AnimationCurve curve) {
    if (!AnimationProperties::Find(property)) {
        Log::Warning(fmt::format("Clip \"{}\": unknown property \"{}\"", name, property));
        return;
    }
    // Bindings keep pointers into curves_, which push_back may move, so the version must change
    // for them to look their targets up again.
    ++version_;
    for (auto& c : curves_)
        if (c.path == relativePath && c.property == property) {
            c.curve = std::move(curve);
            return;
        }
    curves_.push_back({std::move(relativePath), std::move(property), std::move(curve)});
}

const AnimationCurve* AnimationClip::GetCurve(std::string_view relativePath,
                                              std::string_view property) const {
    for (auto& c : curves_)
        if (c.path == relativePath && c.property == property) return &c.curve;
    return nullptr;
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    ++version_;
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    AddEvent(std::move(e));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound puts an event after those with the same time, so equal times keep the order of
    // adding. The sorting also lets length() read the latest time from the back.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    ++version_;
}

void AnimationClip::ClearEvents() {
    events_.clear();
    ++version_;
}

float AnimationClip::length() const {
    // A negative length_ means it was not set, and the length is worked out from the keys and
    // events.
    if (length_ >= 0) return length_;
    float end = 0;
    for (auto& c : curves_) end = std::max(end, c.curve.endTime());
    if (!events_.empty()) end = std::max(end, events_.back().time);
    return end;
}

// Looks up the targets on every call and passes over missing ones silently, unlike a binding,
// which resolves once and warns.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (auto& c : curves_) {
        auto* property = AnimationProperties::Find(c.property);
        GameObject* target = Resolve(root, c.path);
        if (property && target && property->supports(*target))
            property->set(*target, c.curve.Evaluate(time));
    }
}

float WrapClipTime(WrapMode mode, float length, float time) {
    // Also keeps fmod from dividing by zero below.
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time: with length 2, a time of -0.5 becomes 1.5. A time
            // of exactly 2 gives 0, the start of the next loop.
            float m = std::fmod(time, length);
            return m < 0 ? m + length : m;
        }
        case WrapMode::PingPong: {
            float m = std::fmod(time, 2 * length);
            if (m < 0) m += 2 * length;
            // The second half of the double length runs back: with length 2, a time of 3 gives 1.
            return m > length ? 2 * length - m : m;
        }
        default:
            return std::clamp(time, 0.f, length);
    }
}

void ClipBinding::Bind(GameObject& root, std::shared_ptr<const AnimationClip> clip) {
    root_ = Ref<GameObject>(root);
    clip_ = std::move(clip);
    Resolve();
}

void ClipBinding::Unbind() {
    root_.Reset();
    clip_.reset();
    targets_.clear();
}

void ClipBinding::Resolve() {
    targets_.clear();
    GameObject* root = root_.Get();
    if (!root || !clip_) return;
    boundVersion_ = clip_->version();
    for (auto& c : clip_->curves()) {
        auto* property = AnimationProperties::Find(c.property);
        // Qualified because the member Resolve hides the free function of the same name.
        GameObject* target = engine::Resolve(*root, c.path);
        if (!property) continue;
        if (!target || !property->supports(*target)) {
            Log::Warning(
                fmt::format("Clip \"{}\" on \"{}\": nothing to animate at \"{}\" for \"{}\"",
                            clip_->name, root->Path(), c.path, c.property));
            continue;
        }
        // The curve pointer stays good while clip_ holds the clip and its version is unchanged.
        targets_.push_back({Ref<GameObject>(target), property, &c.curve});
    }
}

void ClipBinding::Sample(float localTime) {
    if (!clip_) return;
    // Must come before targets_ is used, since an edit may have moved or removed the curves it
    // points to.
    if (clip_->version() != boundVersion_) Resolve();
    for (auto& t : targets_)
        if (auto* object = t.object.Get()) t.property->set(*object, t.curve->Evaluate(localTime));
}

void ClipBinding::FireEvents(WrapMode mode, float from, float to, bool includeFrom,
                             const std::function<bool()>& keepGoing) {
    if (!clip_ || clip_->events().empty() || (from == to && !includeFrom)) return;
    const auto& events = clip_->events();
    const double length = clip_->length();
    const bool forward = to >= from;
    const bool cycles = length > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);

    // Each event happens once per cycle of the playhead, at a playhead time;
    // collect those in the interval and deliver them in the order met.
    int64_t first = 0, last = 0;
    if (cycles) {
        if (forward) {
            // With length 2, going from 1.5 to 4.5 covers cycles 0 to 2; an event at 1 then falls
            // at 1, 3 and 5, and only 3 is in the interval.
            first = static_cast<int64_t>(std::floor(from / length));
            last = static_cast<int64_t>(std::floor(to / length));
        } else {
            // Backwards, a playhead exactly on a boundary counts to the cycle below it: from 2 to
            // 1.5 with length 2 stays in cycle 0.
            first = static_cast<int64_t>(std::ceil(to / length)) - 1;
            last = static_cast<int64_t>(std::ceil(from / length)) - 1;
        }
        // When the step is too long, the cycles nearest to `to` are kept and the earlier ones
        // dropped.
        if (last - first > kMaxCyclesPerStep) {
            if (forward)
                first = last - kMaxCyclesPerStep;
            else
                last = first + kMaxCyclesPerStep;
        }
    }
    struct Hit {
        double at;
        int64_t cycle;
        size_t index;
    };
    std::vector<Hit> hits;
    for (int64_t k = first; k <= last; ++k)
        for (size_t i = 0; i < events.size(); ++i) {
            double te = events[i].time;
            // Odd PingPong cycles run backwards: with length 2, an event at 0.5 falls at 3.5 in
            // cycle 1, which WrapClipTime maps back to 0.5.
            double at = !cycles                                   ? te
                        : (mode == WrapMode::PingPong && (k & 1)) ? k * length + (length - te)
                                                                  : k * length + te;
            // `from` is left out and `to` is counted, so an event on the border of two steps fires
            // in the first and not again in the second.
            bool in = forward ? ((at > from || (includeFrom && at == from)) && at <= to)
                              : ((at < from || (includeFrom && at == from)) && at >= to);
            if (in) hits.push_back({at, k, i});
        }
    std::stable_sort(hits.begin(), hits.end(), [forward](const Hit& a, const Hit& b) {
        if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
        return forward ? a.cycle < b.cycle : a.cycle > b.cycle;
    });
    auto clip = clip_;  // a handler may rebind this binding
    for (auto& h : hits) {
        // Checked for every hit, as the previous handler may have destroyed the object or removed
        // events.
        GameObject* root = root_.Get();
        if (!root || h.index >= clip->events().size()) return;
        AnimationEvent event = clip->events()[h.index];  // a handler may edit the clip
        DispatchAnimationEvent(*root, event);
        if (keepGoing && !keepGoing()) return;
    }
}

void DispatchAnimationEvent(GameObject& object, const AnimationEvent& event) {
    // A handler can set off another delivery; restoring the outer event lets it go on reading its
    // own parameters afterwards.
    const AnimationEvent* outer = currentEvent;
    currentEvent = &event;
    bool handled = object.SendMessage(event.functionName);
    currentEvent = outer;
    if (!handled)
        Log::Warning(fmt::format("Animation event \"{}\" on \"{}\": no component has that method",
                                 event.functionName, object.Path()));
}

}  // namespace engine
