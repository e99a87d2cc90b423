#pragma once
// MusicController: owns every sound clip of the app and the two volumes. One
// lives in the persistent root for the whole run, registered as `instance`
// while enabled; every part plays the clip it names from here.
//
// The music volume goes to the music source (the object's own source) and to
// every source of musicSounds; the sound volume to characterSounds (the
// character's source, handed over by the character), to the slot machine
// through its SoundVolumeChangesAction, and to every source of gameSounds.
// Both are clamped to 0..1 and stored on every change ("MusicVolume",
// "SoundVolume"), but each run starts at 0.5 and 0.5. At start the music
// source loops Back1 unless it already plays something (the gym switches the
// music later). Listed sources may live in scenes that close: they are held by
// Ref and skipped once gone.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Statics.hpp"

namespace app {

class MusicController : public engine::Component {
public:
    static inline MusicController* instance = nullptr;

    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kSoundVolumeKey = "SoundVolume";
    static constexpr float kStartVolume = 0.5f;

    engine::AudioSource* audioSource = nullptr;  // the music source; the own one at start

    // Scene data: the clips.
    engine::AudioClipPtr btnPress, Back1, Back2, Alert, HugeWin, BigWin, DayReward, DailyReward,
        CrossOut, FruitSplash, BingoTime, BingoWin, LvlUp, SetChips, StopSlot, WheelFortune,
        Numbers, Colors;
    // Scene data: further sources that follow the music and the sound volume.
    std::vector<engine::Ref<engine::AudioSource>> musicSounds;
    std::vector<engine::Ref<engine::AudioSource>> gameSounds;

    // Sets every clip above to the clip of its own name (asset or tone).
    void UseClipsByName();

    engine::AudioSource* characterSounds() const { return _characterSounds.Get(); }
    void SetCharacterSounds(engine::AudioSource* source);

    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    float SoundVolume() const { return _soundVolume; }
    void SetSoundVolume(float volume);

    // One-shot of `clip` on `source` (the music source when null) at the sound volume.
    void PlayOn(engine::AudioSource* source, const engine::AudioClipPtr& clip);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    float _musicVolume = kStartVolume;
    float _soundVolume = kStartVolume;
    engine::Ref<engine::AudioSource> _characterSounds;

    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace app
