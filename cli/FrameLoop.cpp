/*
 * Drives the engine one frame at a time and decides which clock it runs on. The constructor picks
 * the mode once: with a window it installs the renderer and the system clock, without one it
 * installs the manual clock that Step advances. The clocks are members, so the destructor detaches
 * them from engine::Time before they are destroyed.
 */
#include "cli/FrameLoop.hpp"

#include <chrono>
#include <thread>

#include "engine/core/Runtime.hpp"

#if defined(CASINO_HAS_NET) && __has_include("engine/net/WebRequest.hpp")
#include "engine/net/WebRequest.hpp"
#define CASINO_NET_PUMP 1
#endif

namespace cli {
namespace {

constexpr int kNetworkWaitMs = 10;
constexpr double kMinimizedWait = 0.1;

}  // namespace

FrameLoop::FrameLoop(std::unique_ptr<engine::Renderer> window, engine::RendererConfig offscreen)
    : window_(std::move(window)), offscreenConfig_(std::move(offscreen)) {
    // Overrides whatever the caller passed, so a headless screenshot asks for no window.
    offscreenConfig_.window = false;
    if (window_) {
        engine::Time::SetClock(&system_);
        window_->Install();
    } else {
        engine::Time::SetClock(&manual_);
    }
}

FrameLoop::~FrameLoop() {
    if (window_) window_->Uninstall();
    engine::Time::SetClock(nullptr);
}

void FrameLoop::Step() {
    if (!window_) {
#ifdef CASINO_NET_PUMP
        if (engine::net::InFlight() > 0) engine::net::Pump(kNetworkWaitMs);
#endif
        manual_.Advance(kHeadlessFrame);
        engine::Runtime::Frame();
        return;
    }
    engine::Runtime::Frame();
    if (window_->minimized()) {
        window_->WaitEvents(kMinimizedWait);
    } else {
        // Vsync usually holds the frame already; this covers drivers without it.
        double target = 1.0 / window_->refreshRate();
        double now = system_.Now();
        // lastFrameEnd_ starts at -1, so the first frame is not paced. At 60 Hz the target is
        // about 16.7 ms; if 10 ms have passed, this sleeps about 6.7 ms.
        if (lastFrameEnd_ >= 0 && now - lastFrameEnd_ < target)
            std::this_thread::sleep_for(
                std::chrono::duration<double>(target - (now - lastFrameEnd_)));
    }
    lastFrameEnd_ = system_.Now();
}

double FrameLoop::Now() const {
    return engine::Time::RealTime();
}

bool FrameLoop::Screenshot(const std::string& path, std::string* error) {
    if (window_) return window_->Screenshot(path, error);
    if (!offscreen_) {
        offscreen_ = engine::Renderer::Create(offscreenConfig_, error);
        if (!offscreen_) return false;
    }
    return offscreen_->Screenshot(path, error);
}

void FrameLoop::RunUntilQuit(bool (*stop)()) {
    while (!engine::Runtime::QuitRequested() && !(stop && stop())) Step();
}

}  // namespace cli
