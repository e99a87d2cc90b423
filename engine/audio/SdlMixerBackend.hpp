#pragma once
// SdlMixerBackend: plays sources through SDL_mixer.
//
// The sound device opens on the first sound, never at construction (test
// discovery and headless runs make backends without wanting a device). If it
// cannot open, one warning is logged and the backend stays silent for good.
// Each clip becomes a mixer chunk once: a synthesised clip from its samples,
// a file clip from its file (its tone when the file does not decode, with one
// warning), at the clip's gain. A source's voice and its one-shots take free
// mixer channels (more are allocated when all are busy). Destroying the
// backend halts every sound and closes the device; do that before SDL_Quit.
#include <memory>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the device now; false (and silent from then on) when there is none.
    bool Open();
    bool IsOpen() const;
    bool Failed() const;

    std::string_view name() const override { return "sdl_mixer"; }
    void Play(SourceId source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void Stop(SourceId source) override;
    void SetPaused(SourceId source, bool paused) override;
    void SetVolume(SourceId source, float volume) override;
    void StopAll() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
