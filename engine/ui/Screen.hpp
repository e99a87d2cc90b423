#pragma once
// Screen: the size of the drawing surface in pixels, set by the window (the
// renderer) and read by canvases and cameras. Screen space has its origin at
// the bottom-left corner with y up; the renderer flips to the window's rows.
// Default 540 x 960 (the portrait window); Runtime::Reset restores it.
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Re-fits every canvas at once, so rectangles read right in the same frame.
    static void SetSize(int width, int height);

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace engine
