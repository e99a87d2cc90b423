/*
 * Looks up the activity and the Java watchdog once and keeps them, so later calls go straight to
 * setContext and restart.
 */
#include "app/Heartbeat.hpp"

namespace Pelvon {

engine::JavaResult Heartbeat::ForceHangNow() {
    using engine::JavaBridge;
    if (watchdog.isNull()) {
        auto activity = JavaBridge::GetStatic(JavaBridge::kPlayerClass, "currentActivity");
        if (!activity) return activity;
        auto instance = JavaBridge::CallStatic(kWatchdogClass, "instance");
        if (!instance) return instance;
        if (instance.value.isNull())
            return engine::JavaResult::Fail("java.lang.NullPointerException: " +
                                            std::string(kWatchdogClass) + ".instance() is null");
        // Stored only after both lookups succeed, so a failed first call leaves watchdog null and
        // the next call repeats the whole lookup.
        activity_ = activity.value;
        watchdog = instance.value;
    }
    auto context = JavaBridge::Call(watchdog, "setContext", {activity_});
    if (!context) return context;
    return JavaBridge::Call(watchdog, "restart");
}

}  // namespace Pelvon
