#pragma once
// AudioBackend: where AudioSources send their sounds, and Audio, which holds
// the one backend in use.
//
// A source has one voice (Play: its clip, replaced by the next Play) and any
// number of one-shots mixed over it; Stop ends both. Volumes arrive already
// effective (source volume x one-shot scale, 0 when muted), in 0..1.
// Backends: SilentBackend (the default until the app sets one, and what a
// missing sound device falls back to), RecordingBackend (keeps every call,
// for tests) and SdlMixerBackend (SdlMixerBackend.hpp). Runtime::Reset stops
// every sound but keeps the backend.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioBackend {
public:
    using SourceId = uint64_t;
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual void Play(SourceId source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void PlayOneShot(SourceId source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(SourceId source) = 0;
    virtual void SetPaused(SourceId source, bool paused) = 0;
    virtual void SetVolume(SourceId source, float volume) = 0;  // of the voice
    virtual void StopAll() = 0;
};

class SilentBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    void Play(SourceId, const AudioClip&, float, bool) override {}
    void PlayOneShot(SourceId, const AudioClip&, float) override {}
    void Stop(SourceId) override {}
    void SetPaused(SourceId, bool) override {}
    void SetVolume(SourceId, float) override {}
    void StopAll() override {}
};

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume, Volume, StopAll };
    Kind kind = Kind::Play;
    AudioBackend::SourceId source = 0;
    std::string clip{};  // Play and OneShot
    float volume = 0;    // Play, OneShot and Volume
    bool loop = false;
};

class RecordingBackend final : public AudioBackend {
public:
    using Kind = AudioEvent::Kind;

    std::string_view name() const override { return "recording"; }
    void Play(SourceId source, const AudioClip& clip, float volume, bool loop) override;
    void PlayOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void Stop(SourceId source) override;
    void SetPaused(SourceId source, bool paused) override;
    void SetVolume(SourceId source, float volume) override;
    void StopAll() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> Of(Kind kind) const;
    std::vector<AudioEvent> OneShots() const { return Of(Kind::OneShot); }
    // How many events of that kind (for that clip, when given).
    int Count(Kind kind, std::string_view clip = {}) const;
    void Clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

class Audio {
public:
    static AudioBackend& Backend();
    // nullptr installs the silent backend. The old backend's sounds end with it.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    template <class T, class... A>
    static T& Use(A&&... args) {
        auto backend = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *backend;
        SetBackend(std::move(backend));
        return ref;
    }
};

}  // namespace engine
