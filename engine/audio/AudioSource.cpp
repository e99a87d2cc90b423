/*
 * Keeps a source's playback state by the clock and passes each action on to the current backend.
 * The backend is never asked what is still sounding: Play and PlayOneShot note when their clips
 * will end, and the queries compare that with the frame's real time. Pausing freezes the position,
 * and resuming moves the noted times forward.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

double Now() {
    return Time::FrameRealTime();
}

}  // namespace

// Muting or a scale that is not finite gives silence; otherwise volume 0.5 at scale 3 is capped at
// 1.
float AudioSource::Effective(float scale) const {
    if (mute_ || !std::isfinite(scale)) return 0;
    return std::clamp(volume_ * scale, 0.f, 1.f);
}

bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) const {
    if (!clip) {
        Log::Warning(std::string(what) + " on '" + name() + "' has no clip to play");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string(what) + " on '" + name() + "': the source is disabled");
        return false;
    }
    return true;
}

// A paused voice counts as playing, so volume changes still reach it.
bool AudioSource::VoicePlays() const {
    return voice_ && (voiceLoops_ || paused_ || Now() < voiceEnd_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Stop ends running one-shots too, but only when the voice plays.
    if (VoicePlays()) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (VoicePlays()) Audio::Backend().SetVolume(InstanceId(), Effective());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (VoicePlays()) Audio::Backend().SetVolume(InstanceId(), Effective());
}

void AudioSource::Play() {
    if (!CanPlay(clip_, "Play")) return;
    if (paused_) Audio::Backend().SetPaused(InstanceId(), false);
    paused_ = false;
    Audio::Backend().Play(InstanceId(), *clip_, Effective(), loop_);
    voice_ = true;
    voiceLoops_ = loop_;
    voiceStart_ = Now();
    voiceEnd_ = voiceStart_ + clip_->length();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!CanPlay(clip, "PlayOneShot")) return;
    Audio::Backend().PlayOneShot(InstanceId(), *clip, Effective(volumeScale));
    // One-shots overlap: a short one started after a long one must not bring the end forward.
    oneShotsEnd_ = std::max(oneShotsEnd_, Now() + clip->length());
}

void AudioSource::Stop() {
    Audio::Backend().Stop(InstanceId());
    voice_ = false;
    oneShotsEnd_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    Audio::Backend().SetPaused(InstanceId(), true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Started at 8, paused at 10 and resumed at 13, the start becomes 11, so the position is still
    // 2 seconds.
    double held = Now() - pausedAt_;
    voiceStart_ += held;
    voiceEnd_ += held;
    oneShotsEnd_ += held;
    paused_ = false;
    Audio::Backend().SetPaused(InstanceId(), false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return VoicePlays() || Now() < oneShotsEnd_;
}

double AudioSource::time() const {
    if (!voice_ || !clip_ || clip_->length() <= 0) return 0;
    double elapsed = (paused_ ? pausedAt_ : Now()) - voiceStart_;
    if (voiceLoops_) return std::fmod(elapsed, clip_->length());
    return elapsed < clip_->length() ? elapsed : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // isPlaying is false while paused, so that state needs its own test.
    if (isPlaying() || paused_) Stop();
}

}  // namespace engine
