#pragma once
// Pelvon::Heartbeat: starts the app's Java heartbeat watchdog. ForceHangNow
// takes the current activity from the engine's player class and the
// watchdog singleton ("com.pelvon.HeartbeatWatchdog".instance()) the first
// time, then hands the watchdog the activity and restarts it. A Java failure
// goes back to the caller in the result (nothing is thrown). Bound in the
// scene; nothing else calls it.
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/platform/JavaBridge.hpp"

namespace Pelvon {

class Heartbeat : public engine::Component {
public:
    static constexpr std::string_view kWatchdogClass = "com.pelvon.HeartbeatWatchdog";

    engine::JavaValue watchdog;

    engine::JavaResult ForceHangNow();

private:
    engine::JavaValue activity_;
};

}  // namespace Pelvon
