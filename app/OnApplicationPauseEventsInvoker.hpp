#pragma once
// OnApplicationPauseEventsInvoker: relays the platform's pause and resume to
// two scene-configured action lists, each run once per actual change. A pause
// notification, a focus loss and quitting pause; a resume notification and a
// focus gain resume.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace Project::Utilities {

class OnApplicationPauseEventsInvoker : public engine::Component {
public:
    engine::ActionList onApplicationPause;
    engine::ActionList onApplicationResume;
    bool isPaused = false;

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void Pause();
    void Resume();
};

}  // namespace Project::Utilities
