/*
 * Holds two volume levels, pushes each change out to the sources playing at that level, and plays
 * one-shot clips at the sound level. Both setters follow one pattern: clamp, store the value, then
 * update the listed sources, skipping those already gone. Start goes through the same setters, so
 * it overwrites the stored volumes with the start value.
 */
#include "app/MusicController.hpp"

#include <algorithm>

#include "app/AppHooks.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/store/PlayerPrefs.hpp"

namespace app {

void MusicController::OnEnable() {
    instance = this;
}

void MusicController::OnDisable() {
    // Clears the pointer only while it still names this object, so a controller enabled later
    // stays registered when an older one is disabled.
    if (instance == this) instance = nullptr;
}

void MusicController::Start() {
    // Picked before the volumes are set, since SetMusicVolume skips a null audioSource.
    if (auto* own = GetComponent<engine::AudioSource>()) audioSource = own;
    SetMusicVolume(kStartVolume);
    SetSoundVolume(kStartVolume);
    if (audioSource && Back1 && !audioSource->isPlaying()) {
        audioSource->SetClip(Back1);
        audioSource->SetLoop(true);
        audioSource->Play();
    }
}

void MusicController::UseClipsByName() {
    struct Named {
        engine::AudioClipPtr* clip;
        const char* name;
    };
    const Named clips[] = {{&btnPress, "btnPress"},   {&Back1, "Back1"},
                           {&Back2, "Back2"},         {&Alert, "Alert"},
                           {&HugeWin, "HugeWin"},     {&BigWin, "BigWin"},
                           {&DayReward, "DayReward"}, {&DailyReward, "DailyReward"},
                           {&CrossOut, "CrossOut"},   {&FruitSplash, "FruitSplash"},
                           {&BingoTime, "BingoTime"}, {&BingoWin, "BingoWin"},
                           {&LvlUp, "LvlUp"},         {&SetChips, "SetChips"},
                           {&StopSlot, "StopSlot"},   {&WheelFortune, "WheelFortune"},
                           {&Numbers, "Numbers"},     {&Colors, "Colors"}};
    for (const auto& named : clips) *named.clip = engine::AudioClips::Get(named.name);
}

void MusicController::SetCharacterSounds(engine::AudioSource* source) {
    _characterSounds = source;
    // A character handed over between volume changes takes the current level here; SetSoundVolume
    // reaches it only at the next change.
    if (source) source->SetVolume(_soundVolume);
}

void MusicController::SetMusicVolume(float volume) {
    // 1.4 is kept as 1 and -0.2 as 0; sources and store get this clamped value.
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    if (audioSource) audioSource->SetVolume(_musicVolume);
    engine::PlayerPrefs::SetFloat(kMusicVolumeKey, _musicVolume);
    for (auto& source : musicSounds)
        if (auto* s = source.Get()) s->SetVolume(_musicVolume);
}

void MusicController::SetSoundVolume(float volume) {
    _soundVolume = std::clamp(volume, 0.f, 1.f);
    engine::PlayerPrefs::SetFloat(kSoundVolumeKey, _soundVolume);
    if (auto* character = _characterSounds.Get()) character->SetVolume(_soundVolume);
    AppHooks::SoundVolumeChangesAction.Invoke(_soundVolume);
    for (auto& source : gameSounds)
        if (auto* s = source.Get()) s->SetVolume(_soundVolume);
}

void MusicController::PlayOn(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (!source) source = audioSource;
    if (!source || !clip) return;
    source->PlayOneShot(clip, _soundVolume);
}

}  // namespace app
