/*
 * Holds the one backend that all sound goes through, and implements a backend that plays nothing
 * but logs each call as an event for later queries. Audio starts with a SilentBackend and falls
 * back to one, so there is a backend to call at any time.
 */
#include "engine/audio/AudioBackend.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/Statics.hpp"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& Current() {
    // Never destroyed: the process may end while the sound device still plays.
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<SilentBackend>());
    return *backend;
}

// Stops sounds but keeps the installed backend; a RecordingBackend logs this as a StopAll event.
StaticReset audioReset{[] { Current()->StopAll(); }};

}  // namespace

AudioBackend& Audio::Backend() {
    return *Current();
}

// Null installs silence. The previous backend is destroyed here, so references from Backend() must
// not be kept across this call.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

void RecordingBackend::Play(SourceId source, const AudioClip& clip, float volume, bool loop) {
    events_.push_back({Kind::Play, source, clip.name(), volume, loop});
}

void RecordingBackend::PlayOneShot(SourceId source, const AudioClip& clip, float volume) {
    events_.push_back({Kind::OneShot, source, clip.name(), volume, false});
}

void RecordingBackend::Stop(SourceId source) {
    events_.push_back({Kind::Stop, source});
}

void RecordingBackend::SetPaused(SourceId source, bool paused) {
    events_.push_back({paused ? Kind::Pause : Kind::Resume, source});
}

void RecordingBackend::SetVolume(SourceId source, float volume) {
    events_.push_back({Kind::Volume, source, {}, volume});
}

void RecordingBackend::StopAll() {
    events_.push_back({Kind::StopAll});
}

// Returns copies in call order.
std::vector<AudioEvent> RecordingBackend::Of(Kind kind) const {
    std::vector<AudioEvent> result;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(result),
                 [&](const AudioEvent& e) { return e.kind == kind; });
    return result;
}

// An empty clip name matches every clip: after two plays of hit and one of step, hit counts 2 and
// an empty name 3.
int RecordingBackend::Count(Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

}  // namespace engine
