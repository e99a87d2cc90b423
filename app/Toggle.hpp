#pragma once
// Project::Audio::Toggle: a two-button on/off switch. When it starts, a click
// on onButton runs the action list On and a click on offButton runs Off; what
// the two lists do (and which button shows) is scene data.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class Button;
}

namespace Project::Audio {

class Toggle : public engine::Component {
public:
    engine::Button* onButton = nullptr;   // scene data
    engine::Button* offButton = nullptr;  // scene data
    engine::ActionList On;                // scene data
    engine::ActionList Off;               // scene data

    void Start() override;

private:
    void RunOn() { On.Invoke(); }
    void RunOff() { Off.Invoke(); }
};

}  // namespace Project::Audio
