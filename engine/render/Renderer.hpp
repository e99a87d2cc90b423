#pragma once
// Renderer: draws the open scenes with SDL2 onto a window or an offscreen
// surface (SDL's software renderer, the same drawing code), maps the window's
// events to the engine, and writes screenshots. No SDL in this header.
//
// Draw order of a frame: world-space SpriteRenderers through Camera::main(),
// by sortingOrder; then the canvas layers of every scene by sortingOrder
// (Canvas::SortedLayers), each depth first in sibling order. Active flags,
// CanvasGroup alpha, Mask clipping, Image colour / Filled / preserveAspect,
// the tint of a Selectable's target graphic, text alignment, wrapping, best
// fit and font size (times the canvas scale) are honoured. Pictures come from
// the PictureMap.
//
// Events (PumpEvents, windows only): mouse button 0 and motion -> the
// pointer / touch 0 of engine::Input, keys -> Input keys, text -> typed text,
// wheel -> scroll; minimise / restore -> Runtime::SendApplicationPause, focus
// lost / gained -> Runtime::SendApplicationFocus (each only on a change); the
// window's size -> Screen::SetSize; closing the window -> Runtime::RequestQuit.
//
// Install hooks PumpEvents into Runtime::frameStarted and DrawFrame into
// Runtime::frameRendering; a headless program that only wants screenshots
// skips Install and calls Screenshot when it needs one.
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
    bool vsync = true;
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
    // Draws the open scenes and shows them (nothing while minimised).
    void DrawFrame();
    // Draws the open scenes now and returns the pixels.
    Capture CaptureFrame();
    // Draws the open scenes now and writes them as a PNG.
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    // Sleeps up to the given time, waking early for a window event.
    void WaitEvents(double seconds);

    bool hasWindow() const;
    bool minimized() const;
    int refreshRate() const;  // the display's, 60 when unknown
    int width() const;        // output pixels
    int height() const;

    static std::string DefaultFontPath();
    static std::string DefaultEmojiFontPath();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
