#pragma once
// Haptics: the phone's vibration and haptic feedback. A desktop has neither,
// so each request is only recorded (for tests and the log view) and reports
// success. Negative durations are refused with a warning.
#include <vector>

namespace engine {

struct HapticCall {
    enum class Kind { Vibrate, Feedback };
    Kind kind = Kind::Vibrate;
    int milliseconds = 0;  // Vibrate
    int feedback = 0;      // Feedback: the feedback constant asked for
};

class Haptics {
public:
    static void Vibrate(int milliseconds);
    // Haptic feedback of a kind (Android's HapticFeedbackConstants); true when performed.
    static bool PerformFeedback(int feedbackConstant);

    static const std::vector<HapticCall>& Calls();
    static void ClearCalls();
};

}  // namespace engine
