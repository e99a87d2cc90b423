#pragma once
// DrawList: one frame's drawing steps, in the order they are painted, as the
// renderer's scene walk yields them (internal to engine_render).
//
// A frame is the output size, the picture map's version and its steps; two
// frames that compare equal paint the same pixels, which is what lets the
// renderer skip a frame. Every step's fields feed a running hash as it is
// added, so unequal frames almost always differ in hash or length and
// SameAs only compares step by step when both match. Floats are compared by
// their bits, as they are hashed. Clear keeps the steps' storage, so a frame
// of the same shape as the last one allocates nothing. Each step also keeps
// its own hash, and the pixels it touches once someone has asked (Damage).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Painter.hpp"

namespace engine::render {

struct DrawStep {
    enum class Kind : uint8_t { Picture, Text };
    Kind kind = Kind::Picture;
    Quad quad;
    Color color;
    std::string content;  // the sprite's name (empty: a plain rectangle) or the text
    FillSpec fill;        // pictures
    bool preserveAspect = false;
    TextStyle style;  // texts
    bool clipped = false;
    SDL_Rect clip{};  // target pixels, when clipped

    uint64_t hash = 0;  // of the fields above, set by Commit
    // Where it paints (Painter::PictureExtent / TextExtent), filled on demand.
    mutable Extent extent;
    mutable bool extentKnown = false;
};

class DrawList {
public:
    void Clear(int width, int height, Color background, uint64_t pictureVersion);
    // The next step to fill in; Commit adds it to the frame and its hash.
    DrawStep& Next();
    void Commit();

    bool SameAs(const DrawList& other) const;
    // Equal fields: the same pixels wherever both are painted over the same ones.
    static bool SameStep(const DrawStep& a, const DrawStep& b);

    int width() const { return width_; }
    int height() const { return height_; }
    Color background() const { return background_; }
    uint64_t hash() const { return hash_; }
    size_t size() const { return count_; }
    const DrawStep& operator[](size_t i) const { return steps_[i]; }
    bool SameFrameAs(const DrawList& other) const;  // size, background and pictures

private:
    int width_ = 0, height_ = 0;
    Color background_;
    uint64_t pictureVersion_ = 0;
    uint64_t hash_ = 0;
    size_t count_ = 0;
    std::vector<DrawStep> steps_;
};

}  // namespace engine::render
