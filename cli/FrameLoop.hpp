#pragma once
// FrameLoop: the program's driver of Runtime::Frame(), with or without a window.
//
// Headless: a ManualClock advanced 1/60 s per frame, as fast as the frames
// run; while web requests are in flight each frame first waits briefly for
// network activity, so loopback requests finish within the simulated time.
// Screenshots come from an offscreen software renderer made on first use.
// Windowed: the SystemClock; the renderer (installed on the frame hooks)
// pumps events and draws; frames are paced to the display's rate (vsync,
// topped up by sleeping), and a minimised window sleeps until an event or a
// tenth of a second, so an idle program does not spin. Frame time is capped
// by Time::MaximumDeltaTime.
#include <memory>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"

namespace cli {

class FrameLoop {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    // window: the program's window renderer (nullptr: headless). offscreen:
    // how a headless screenshot's surface is made.
    FrameLoop(std::unique_ptr<engine::Renderer> window, engine::RendererConfig offscreen = {});
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void Step();
    // Seconds of the loop's clock since it started (simulated when headless).
    double Now() const;
    bool headless() const { return window_ == nullptr; }
    engine::Renderer* window() const { return window_.get(); }

    bool Screenshot(const std::string& path, std::string* error);
    // Steps until the runtime is asked to quit, or stop() turns true.
    void RunUntilQuit(bool (*stop)() = nullptr);

private:
    std::unique_ptr<engine::Renderer> window_;
    std::unique_ptr<engine::Renderer> offscreen_;
    engine::RendererConfig offscreenConfig_;
    engine::ManualClock manual_;
    engine::SystemClock system_;
    double lastFrameEnd_ = -1;
};

}  // namespace cli
