#pragma once
// Damage: the part of a kept canvas to paint again so that it shows a new
// frame in place of the last one painted on it (internal to engine_render).
//
// The two frames' steps are lined up by their common start and common end,
// and step by step between when both middles are as long; every step that
// differs marks where it was and where it is now. Painting every step of the
// new frame that touches those rectangles, in order over the background and
// clipped to each rectangle, gives the pixels of a whole paint: outside them
// each pixel is covered by the same steps in the same order as before. A step
// that must be painted whole (Extent::whole) grows any rectangle that cuts it
// until the rectangle holds it. Frames of another size, background or picture
// map, or rectangles covering most of the frame, are painted whole (full()).
#include <functional>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace engine::render {

class Damage {
public:
    using ExtentOf = std::function<Extent(const DrawStep&)>;

    // last: the frame on the canvas; its steps' extents are reused for the
    // equal steps of next, the others asked of extentOf (and kept on the step).
    void Find(const DrawList& last, const DrawList& next, const ExtentOf& extentOf);

    bool full() const { return full_; }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Pixels in the rectangles (they do not overlap).
    long area() const;

    // A step's extent within its clip, asked of extentOf once.
    static const Extent& Of(const DrawStep& step, const ExtentOf& extentOf);

private:
    void Add(const SDL_Rect& rect);
    void Merge();
    void Grow(const DrawList& next, const ExtentOf& extentOf);

    bool full_ = false;
    int width_ = 0, height_ = 0;
    std::vector<SDL_Rect> rects_;
};

}  // namespace engine::render
