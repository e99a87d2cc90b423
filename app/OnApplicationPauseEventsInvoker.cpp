/*
 * Folds pause, focus and quit callbacks into one flag, so a pause followed by a focus loss runs
 * the pause list once.
 */
#include "app/OnApplicationPauseEventsInvoker.hpp"

namespace Project::Utilities {

void OnApplicationPauseEventsInvoker::OnApplicationPause(bool paused) {
    if (paused)
        Pause();
    else
        Resume();
}

void OnApplicationPauseEventsInvoker::OnApplicationFocus(bool focused) {
    if (focused)
        Resume();
    else
        Pause();
}

void OnApplicationPauseEventsInvoker::OnApplicationQuit() {
    Pause();
}

void OnApplicationPauseEventsInvoker::Pause() {
    if (!isPaused) onApplicationPause.Invoke();
    // Set after the list has run, so its actions still read the old value.
    isPaused = true;
}

void OnApplicationPauseEventsInvoker::Resume() {
    if (isPaused) onApplicationResume.Invoke();
    isPaused = false;
}

}  // namespace Project::Utilities
