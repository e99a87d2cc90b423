#pragma once
// Renderer: draws the open scenes with SDL2 onto a window or an offscreen
// surface (SDL's software renderer, the same drawing code), maps the window's
// events to the engine, and writes screenshots. No SDL in this header.
//
// A window is drawn by the GPU when OpenGL has one; under a software OpenGL
// driver (no GPU driver, virtual machines, remote desktops) it is painted like
// the offscreen surface, in software on a canvas the renderer keeps, and
// shown through the window system's framebuffer.
//
// Draw order of a frame: world-space SpriteRenderers through Camera::main(),
// by sortingOrder; then the canvas layers of every scene by sortingOrder
// (Canvas::SortedLayers), each depth first in sibling order. Active flags,
// CanvasGroup alpha, Mask clipping, Image colour / Filled / preserveAspect,
// the tint of a Selectable's target graphic, text alignment, wrapping, best
// fit and font size (times the canvas scale) are honoured. Pictures come from
// the PictureMap. Characters the UI font lacks are drawn from the emoji font,
// then the fallback fonts, else as a replacement mark; control and
// direction-override characters are dropped; a best-fit text that does not
// fit even at its minSize is cut with "…" (a one-line text at its width).
//
// Events (PumpEvents, windows only): mouse button 0 and motion -> the
// pointer / touch 0 of engine::Input, keys -> Input keys, text -> typed text,
// wheel -> scroll; minimise / restore -> Runtime::SendApplicationPause, focus
// lost / gained -> Runtime::SendApplicationFocus (each only on a change); the
// window's size -> Screen::SetSize; closing the window -> Runtime::RequestQuit.
//
// A still screen costs only its walk: each frame the scene walk yields the
// frame's drawing steps, and a frame equal to the last one painted (same
// output size, pictures and steps) is neither painted nor presented. On a
// kept canvas a frame that differs repaints only the rectangles where its
// steps differ from the last one's (render::Damage), and only those are
// copied to the window; the pixels are those of a whole paint. Nothing marks
// anything dirty, so no change can be missed. Window events, scene loads and
// unloads, and screenshots always paint the whole frame;
// RendererConfig::drawAlways paints every frame whole.
//
// Install hooks PumpEvents into Runtime::frameStarted, DrawFrame into
// Runtime::frameRendering and the scene loads into a forced paint; a headless
// program that only wants screenshots skips Install and calls Screenshot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct RendererConfig {
    bool window = true;  // false: an offscreen surface, no display needed
    int width = 540;     // window size (shrunk to fit the display) or surface size
    int height = 960;
    std::string title = "Casino";
    std::string fontPath;       // empty: DejaVu Sans
    std::string emojiFontPath;  // empty: Noto Color Emoji
    // Fonts for characters neither of those has, in order; empty: Droid Sans
    // Fallback (CJK). A character none of them has shows as a replacement mark.
    std::vector<std::string> fallbackFontPaths;
    bool vsync = true;
    bool drawAlways = false;  // paint every frame, even one equal to the last painted
    size_t textCacheEntries = 512;
    Color background = Color::Rgb(16, 16, 20);  // letterbox bars, behind everything
};

// Rows top first, 4 bytes per pixel: r, g, b, a.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Color At(int x, int y) const;  // x from the left, y from the top
};

class Renderer {
public:
    // nullptr with a one-line reason when SDL, the display or the surface fails.
    static std::unique_ptr<Renderer> Create(const RendererConfig& config, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Install();
    void Uninstall();

    void PumpEvents();
    // Walks the open scenes and, when the frame differs from the last one
    // painted (or a window event, a scene load or unload came since), paints
    // and shows it; nothing while minimised.
    void DrawFrame();
    // Draws the open scenes now and returns the pixels.
    Capture CaptureFrame();
    // The pixels of a kept canvas as they stand, painting nothing (empty for
    // a GPU window).
    Capture ShownFrame();
    // Draws the open scenes now and writes them as a PNG.
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    // Sleeps up to the given time, waking early for a window event.
    void WaitEvents(double seconds);

    bool hasWindow() const;
    bool minimized() const;
    int refreshRate() const;         // the display's, 60 when unknown
    uint64_t drawnFrames() const;    // frames painted (screenshots included)
    uint64_t walkedFrames() const;   // frames DrawFrame looked at
    uint64_t partialFrames() const;  // painted frames that repainted only what changed
    bool keepsCanvas() const;        // offscreen, or a window painted in software
    int width() const;               // output pixels
    int height() const;

    static std::string DefaultFontPath();
    static std::string DefaultEmojiFontPath();
    static std::vector<std::string> DefaultFallbackFontPaths();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
