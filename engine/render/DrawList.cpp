/*
 * Records a frame as a reusable array of steps and hashes it as it grows, so that two frames
 * compare cheaply. Clear seeds the frame hash; each step then takes a Next, the caller's writes to
 * it and a Commit, which flattens the fields to words and folds them into the step's hash and the
 * frame's. SameAs rejects on those hashes before it looks at any step.
 */
#include "engine/render/DrawList.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <string_view>

namespace engine::render {
namespace {

constexpr uint64_t kSeed = 0xcbf29ce484222325ull;
constexpr uint64_t kPrime = 0x100000001b3ull;

// XOR before the multiply makes the order of values count, so the same steps painted in another
// order give another hash.
uint64_t Mix(uint64_t hash, uint64_t value) {
    return (hash ^ value) * kPrime;
}

uint32_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

// Every field of a step but its content, as words: equal words, equal step.
using Words = std::array<uint32_t, 23>;

Words WordsOf(const DrawStep& s) {
    const Quad& q = s.quad;
    // Each flag has its own bits: kind from 0, filled 4, method from 5, origin 8 to 15, font style
    // from 21, alignment from 24. The origin is cut to 8 bits here, so it also gets a whole word
    // below.
    uint32_t flags = static_cast<uint32_t>(s.kind) | (s.fill.filled ? 1u << 4 : 0) |
                     (static_cast<uint32_t>(s.fill.method) << 5) |
                     ((static_cast<uint32_t>(s.fill.origin) & 0xff) << 8) |
                     (s.fill.clockwise ? 1u << 16 : 0) | (s.preserveAspect ? 1u << 17 : 0) |
                     (s.style.wrap ? 1u << 18 : 0) | (s.style.bestFit ? 1u << 19 : 0) |
                     (s.clipped ? 1u << 20 : 0) | (static_cast<uint32_t>(s.style.fontStyle) << 21) |
                     (static_cast<uint32_t>(s.style.alignment) << 24);
    // An unclipped step may carry a leftover rectangle; zeros keep it from making equal steps
    // differ.
    SDL_Rect clip = s.clipped ? s.clip : SDL_Rect{};
    return {flags,
            Bits(q.origin.x),
            Bits(q.origin.y),
            Bits(q.ex.x),
            Bits(q.ex.y),
            Bits(q.ey.x),
            Bits(q.ey.y),
            Bits(q.width),
            Bits(q.height),
            Bits(s.color.r),
            Bits(s.color.g),
            Bits(s.color.b),
            Bits(s.color.a),
            Bits(s.fill.amount),
            static_cast<uint32_t>(s.fill.origin),
            static_cast<uint32_t>(s.style.fontSize),
            static_cast<uint32_t>(s.style.minSize),
            Bits(s.style.lineSpacing),
            static_cast<uint32_t>(clip.x),
            static_cast<uint32_t>(clip.y),
            static_cast<uint32_t>(clip.w),
            static_cast<uint32_t>(clip.h),
            static_cast<uint32_t>(s.content.size())};
}

}  // namespace

void DrawList::Clear(int width, int height, Color background, uint64_t pictureVersion) {
    width_ = width;
    height_ = height;
    background_ = background;
    pictureVersion_ = pictureVersion;
    count_ = 0;
    hash_ = kSeed;
    for (uint64_t v :
         {static_cast<uint64_t>(static_cast<uint32_t>(width)),
          static_cast<uint64_t>(static_cast<uint32_t>(height)),
          static_cast<uint64_t>(Bits(background.r)) << 32 | Bits(background.g),
          static_cast<uint64_t>(Bits(background.b)) << 32 | Bits(background.a), pictureVersion})
        hash_ = Mix(hash_, v);
}

DrawStep& DrawList::Next() {
    // Storage grows only when every kept step is in use. Growing may move the steps, so a
    // reference from an earlier Next does not survive it.
    if (count_ == steps_.size()) steps_.emplace_back();
    DrawStep& step = steps_[count_];
    // The string is moved out before the reset and put back emptied, so its buffer is reused.
    std::string content = std::move(step.content);
    step = DrawStep{};
    content.clear();
    step.content = std::move(content);
    return step;
}

// Needs a Next before it, which guarantees a slot at count_. Without a Commit, the following Next
// hands out the same slot again, reset.
void DrawList::Commit() {
    DrawStep& step = steps_[count_++];
    uint64_t own = kSeed;
    for (uint32_t word : WordsOf(step)) own = Mix(own, word);
    own = Mix(own, std::hash<std::string_view>{}(step.content));
    step.hash = own;
    hash_ = Mix(hash_, own);
}

bool DrawList::SameStep(const DrawStep& a, const DrawStep& b) {
    return a.hash == b.hash && a.content == b.content && WordsOf(a) == WordsOf(b);
}

bool DrawList::SameFrameAs(const DrawList& other) const {
    // The background is compared by its bytes, in line with Bits in the hash.
    return width_ == other.width_ && height_ == other.height_ &&
           pictureVersion_ == other.pictureVersion_ &&
           std::memcmp(&background_, &other.background_, sizeof(Color)) == 0;
}

bool DrawList::SameAs(const DrawList& other) const {
    if (hash_ != other.hash_ || count_ != other.count_ || !SameFrameAs(other)) return false;
    for (size_t i = 0; i < count_; ++i)
        if (!SameStep(steps_[i], other.steps_[i])) return false;
    return true;
}

}  // namespace engine::render
