/*
 * Plays clips on SDL_mixer channels and remembers which source owns each one. The device is opened
 * by the first sound or an explicit Open; if that fails, the backend stays silent and does not try
 * again. Start turns a clip into a chunk, cached by clip id, and puts it on an idle channel. The
 * other calls find a source's channels by scanning the table, whose index is the mixer's channel
 * number.
 */
#include "engine/audio/SdlMixerBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Adding a half rounds to the nearest step: 0.5 becomes 64 of 128.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// A RIFF/WAVE image of mono 16-bit samples, so SDL_mixer converts it to the device format.
std::vector<unsigned char> WaveImage(const AudioClip& clip) {
    const auto& samples = clip.samples();
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    std::vector<unsigned char> out;
    auto bytes = [&](const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        out.insert(out.end(), c, c + n);
    };
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        bytes(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        bytes(b, 2);
    };
    bytes("RIFF", 4);
    // Counts what follows this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + dataBytes);
    bytes("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per frame and bits per sample: one channel of two bytes.
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes("data", 4);
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace

struct SdlMixerBackend::Impl {
    struct Channel {
        SourceId owner = 0;
        bool voice = false;
    };

    bool opened = false;
    bool failed = false;
    bool ownsSubsystem = false;
    // An entry outlives its sound, so an owner here means something only while the mixer reports
    // the channel as playing.
    std::vector<Channel> channels;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks;  // by clip id; nullptr: unplayable

    void Fail(const std::string& reason) {
        Log::Warning("No sound device (" + reason + "): running silent");
        failed = true;
        // The audio subsystem is shut down only if Open started it; the application may be using
        // it otherwise.
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
    }

    bool Open() {
        if (opened) return true;
        if (failed) return false;
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Fail(SDL_GetError());
                return false;
            }
            ownsSubsystem = true;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Fail(Mix_GetError());
            Mix_Quit();
            return false;
        }
        // Sized by what the mixer granted, which need not be the number asked for.
        channels.assign(Mix_AllocateChannels(kInitialChannels), {});
        opened = true;
        return true;
    }

    void Close() {
        if (!opened) return;
        // Channels are halted before their chunks are freed, and the chunks are freed while the
        // device is still open.
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = false;
        ownsSubsystem = false;
    }

    static Mix_Chunk* FromSamples(const AudioClip& clip) {
        auto image = WaveImage(clip);
        // The stream reads image in place, so image must live through the load. The mixer decodes
        // into memory of its own, and the final 1 closes the stream.
        return Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1);
    }

    // A failure is stored as nullptr, so a broken clip is tried and reported once. A tone standing
    // in for an undecodable file is stored under that file's clip id.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = chunks.find(clip.id()); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (clip.synthesised()) {
            chunk = FromSamples(clip);
        } else if (!(chunk = Mix_LoadWAV(clip.file().string().c_str()))) {
            // A file whose header read well but whose sound does not decode.
            Log::Warning("Sound file " + clip.file().string() + " cannot be decoded (" +
                         Mix_GetError() + "); a generated tone plays instead");
            chunk = FromSamples(*AudioClip::Tone(clip.name()));
        }
        if (!chunk) Log::Warning("Sound '" + clip.name() + "' cannot be played: " + Mix_GetError());
        // Set on the chunk, the gain multiplies with the channel volume and survives later
        // SetVolume calls.
        if (chunk) Mix_VolumeChunk(chunk, MixVolume(clip.gain()));
        chunks[clip.id()] = chunk;
        return chunk;
    }

    // Paused channels still count as playing and are not taken. When none is idle the pool
    // doubles, 32 to 64 up to 256, and the first new channel is used; -1 means it could not grow.
    int FreeChannel() {
        for (size_t ch = 0; ch < channels.size(); ++ch)
            if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
        if (channels.size() >= kMaxChannels) return -1;
        size_t first = channels.size();
        channels.resize(Mix_AllocateChannels(static_cast<int>(channels.size() * 2)));
        return channels.size() > first ? static_cast<int>(first) : -1;
    }

    void Start(SourceId source, const AudioClip& clip, float volume, bool loop, bool voice) {
        if (!Open()) return;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        int ch = FreeChannel();
        if (ch < 0) return;  // every channel busy: this sound is dropped, as on a phone
        // The volume is set while the channel is idle, so the first samples play at it.
        Mix_Volume(ch, MixVolume(volume));
        // The mixer takes a loop count: -1 repeats without end, 0 plays once.
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
        channels[ch] = {source, voice};
    }

    // The playing test skips entries left behind by finished sounds. f gets the entry by
    // reference, so it can clear it.
    template <class F>
    void ForChannels(SourceId source, bool voiceOnly, F f) {
        for (size_t ch = 0; ch < channels.size(); ++ch) {
            auto& c = channels[ch];
            if (c.owner != source || (voiceOnly && !c.voice)) continue;
            if (Mix_Playing(static_cast<int>(ch))) f(static_cast<int>(ch), c);
        }
    }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() {
    impl_->Close();
}

bool SdlMixerBackend::Open() {
    return impl_->Open();
}
bool SdlMixerBackend::IsOpen() const {
    return impl_->opened;
}
bool SdlMixerBackend::Failed() const {
    return impl_->failed;
}

void SdlMixerBackend::Play(SourceId source, const AudioClip& clip, float volume, bool loop) {
    if (!impl_->opened && !impl_->Open()) return;
    // The old voice is halted first, which frees its channel for the new one; the source's
    // one-shots play on.
    impl_->ForChannels(source, true, [](int ch, Impl::Channel& c) {
        Mix_HaltChannel(ch);
        c = {};
    });
    impl_->Start(source, clip, volume, loop, true);
}

void SdlMixerBackend::PlayOneShot(SourceId source, const AudioClip& clip, float volume) {
    impl_->Start(source, clip, volume, false, false);
}

void SdlMixerBackend::Stop(SourceId source) {
    if (!impl_->opened) return;
    impl_->ForChannels(source, false, [](int ch, Impl::Channel& c) {
        Mix_HaltChannel(ch);
        c = {};
    });
}

void SdlMixerBackend::SetPaused(SourceId source, bool paused) {
    if (!impl_->opened) return;
    // Pausing holds the one-shots as well as the voice.
    impl_->ForChannels(source, false, [paused](int ch, Impl::Channel&) {
        if (paused)
            Mix_Pause(ch);
        else
            Mix_Resume(ch);
    });
}

void SdlMixerBackend::SetVolume(SourceId source, float volume) {
    if (!impl_->opened) return;
    // One-shots keep the volume they started with.
    impl_->ForChannels(source, true,
                       [volume](int ch, Impl::Channel&) { Mix_Volume(ch, MixVolume(volume)); });
}

void SdlMixerBackend::StopAll() {
    if (!impl_->opened) return;
    Mix_HaltChannel(-1);
    for (auto& c : impl_->channels) c = {};
}

}  // namespace engine
