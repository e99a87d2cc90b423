#pragma once
// OptionsController: the two volume sliders of the options panel. Each time
// the panel is shown both sliders take the range 0..1 and the value 1 minus
// the current volume of the music controller; moving a slider sets that
// volume to 1 minus the slider's value (so the slider reads "quieter" to the
// right). Without a music controller the sliders do nothing.
#include "engine/core/Component.hpp"

namespace engine {
class Slider;
}

namespace app {

class OptionsController : public engine::Component {
public:
    engine::Slider* musicVolumeSlider = nullptr;  // scene data
    engine::Slider* soundVolumeSlider = nullptr;  // scene data

    void OnEnable() override;
    void OnDisable() override;

private:
    void MusicSliderMoved(float value);
    void SoundSliderMoved(float value);
};

}  // namespace app
