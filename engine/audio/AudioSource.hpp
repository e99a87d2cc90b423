#pragma once
// AudioSource: a component that plays clips through the current audio backend.
//
// Play starts the clip on the source's voice (a second Play restarts it);
// PlayOneShot mixes a clip over it at volume x volumeScale, fire and forget.
// isPlaying is true while the voice's clip has not run its length, while it
// loops, or while a one-shot lasts; it follows the frame loop's real time
// (sound does not slow down with timeScale). Stop ends the voice and the
// one-shots; disabling or destroying the source stops it too. Volume and mute
// changes reach a playing voice at once; loop applies from the next Play.
// With playOnAwake set, the clip starts when the source is enabled.
#include <string_view>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);  // stops the voice if it plays
    void SetClip(std::string_view name) { SetClip(AudioClips::Get(name)); }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1) {
        PlayOneShot(AudioClips::Get(clipName), volumeScale);
    }
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    double time() const;  // seconds into the voice's clip (0 when it is not playing)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Effective(float scale = 1) const;
    bool VoicePlays() const;
    bool CanPlay(const AudioClipPtr& clip, const char* what) const;

    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    bool voice_ = false;  // Play was called and not stopped
    bool voiceLoops_ = false;
    double voiceStart_ = 0;
    double voiceEnd_ = 0;
    double oneShotsEnd_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace engine
