/*
 * Ties two sliders to the shared music controller while the component is enabled. OnEnable loads
 * the sliders from the current volumes and then subscribes; a move goes straight to the
 * controller, and OnDisable unsubscribes.
 */
#include "app/OptionsController.hpp"

#include "app/MusicController.hpp"
#include "engine/ui/Slider.hpp"

namespace app {

namespace {

void Prepare(engine::Slider* slider, float volume) {
    if (!slider) return;
    slider->minValue = 0;
    slider->maxValue = 1;
    // Set silently so that loading the slider does not count as a move; a volume of 0.3 puts it at
    // 0.7.
    slider->SetValueWithoutNotify(1 - volume);
}

}  // namespace

void OptionsController::OnEnable() {
    auto* music = MusicController::instance;
    Prepare(musicVolumeSlider, music ? music->MusicVolume() : MusicController::kStartVolume);
    Prepare(soundVolumeSlider, music ? music->SoundVolume() : MusicController::kStartVolume);
    if (musicVolumeSlider)
        musicVolumeSlider->onValueChanged.Add(this, &OptionsController::MusicSliderMoved);
    if (soundVolumeSlider)
        soundVolumeSlider->onValueChanged.Add(this, &OptionsController::SoundSliderMoved);
}

void OptionsController::OnDisable() {
    // Pairs with the Add in OnEnable, which runs again at every opening.
    if (musicVolumeSlider)
        musicVolumeSlider->onValueChanged.Remove(this, &OptionsController::MusicSliderMoved);
    if (soundVolumeSlider)
        soundVolumeSlider->onValueChanged.Remove(this, &OptionsController::SoundSliderMoved);
}

void OptionsController::MusicSliderMoved(float value) {
    if (auto* music = MusicController::instance) music->SetMusicVolume(1 - value);
}

void OptionsController::SoundSliderMoved(float value) {
    if (auto* music = MusicController::instance) music->SetSoundVolume(1 - value);
}

}  // namespace app
