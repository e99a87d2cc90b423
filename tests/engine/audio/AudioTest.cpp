/*
 * Tests audio sources, clips and the SDL mixer backend without needing a sound device. Source
 * tests install a RecordingBackend, act on a source and read back the events it was sent. Clip
 * tests point the sound folders at temp folders and check when a file is used and when a tone
 * takes its place. The mixer tests run with a driver that does not exist and with SDL's dummy
 * driver. The backend and the driver variable are shared by the whole process, so they are set
 * before the first sound.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SdlMixerBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/testing/TempDir.hpp"
#include "tests/engine/audio/SoundFiles.hpp"

using namespace engine;
using namespace engine::testing::sounds;
using Kind = AudioEvent::Kind;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Use installs the backend and hands back a reference to it, so sources made later in a test
    // report to this recorder.
    AudioTest() : backend(Audio::Use<RecordingBackend>()) {}

    AudioSource& Source(const std::string& name = "Speaker") {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }

    // Declared before backend because members are built in this order: the loop is there before
    // the recorder is installed.
    engine::testing::Loop loop;
    RecordingBackend& backend;
};

// `heard` is the product of the two volumes limited to 0..1, or 0 when the source is muted.
struct OneShotCase {
    float sourceVolume, volumeScale;
    bool mute;
    float heard;
};

class OneShotVolume : public AudioTest, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotVolume, BackendHearsTheEffectiveVolume) {
    auto p = GetParam();
    auto& source = Source();
    source.SetVolume(p.sourceVolume);
    source.SetMute(p.mute);
    // The one-shot names another clip, so the last check can show that it did not replace this
    // one.
    source.SetClip("Back1");

    source.PlayOneShot("btnPress", p.volumeScale);

    auto shots = backend.OneShots();
    // An assertion that ends the test, since the lines below index the first shot.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "btnPress");
    EXPECT_FLOAT_EQ(shots[0].volume, p.heard);
    EXPECT_EQ(shots[0].source, source.InstanceId());
    EXPECT_EQ(backend.Count(Kind::Play), 0);  // the voice and its clip are untouched
    EXPECT_EQ(source.clip()->name(), "Back1");
}

// The product is limited, not the scale alone: 0.5 * 3 = 1.5 is heard as 1, whereas limiting the
// scale first would give 0.5. A negative product becomes 0.
INSTANTIATE_TEST_SUITE_P(Volumes, OneShotVolume,
                         ::testing::Values(OneShotCase{1, 1, false, 1},
                                           OneShotCase{0.8f, 0.5f, false, 0.4f},
                                           OneShotCase{0.5f, 3, false, 1},
                                           OneShotCase{0.8f, -1, false, 0},
                                           OneShotCase{0.8f, 1, true, 0}));

TEST_F(AudioTest, OneShotsAreRecordedInOrderAndKeepTheSourcePlaying) {
    auto& source = Source();
    source.SetVolume(0.5f);
    auto alert = AudioClips::Get("Alert");

    // Goes in as a clip pointer, the next one as a name; both forms have to be recorded alike.
    source.PlayOneShot(alert, 1);
    source.PlayOneShot("btnPress", 0.5f);

    auto shots = backend.OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "Alert");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_EQ(shots[1].clip, "btnPress");
    EXPECT_FLOAT_EQ(shots[1].volume, 0.25f);
    // No Play was called: sounding one-shots alone make the source count as playing.
    EXPECT_TRUE(source.isPlaying());
    loop.RunFor(alert->length() + 0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, VoicePlaysForItsLengthLoopsUntilStoppedAndPausesHoldTime) {
    auto& source = Source();
    source.SetClip("BigWin");
    double length = source.clip()->length();

    source.Play();
    EXPECT_TRUE(source.isPlaying());
    loop.RunFor(length / 2);
    EXPECT_TRUE(source.isPlaying());
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Far longer than the clip, so a pause that let time run on would have ended it.
    loop.RunFor(length * 3);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // Half before the pause and 0.7 after it make 1.2 lengths, enough to finish.
    loop.RunFor(length * 0.7);
    EXPECT_FALSE(source.isPlaying());

    source.SetLoop(true);
    source.Play();
    loop.RunFor(length * 3);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    auto plays = backend.Of(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(backend.Count(Kind::Pause), 1);
    EXPECT_EQ(backend.Count(Kind::Resume), 1);
    // Only the explicit Stop is reported; the first playback ran out by itself without such an
    // event.
    EXPECT_EQ(backend.Count(Kind::Stop), 1);
}

TEST_F(AudioTest, VolumeAndMuteReachAPlayingVoice) {
    auto& source = Source();
    source.SetClip("Back2");
    source.SetLoop(true);
    source.Play();

    source.SetVolume(0.3f);
    source.SetMute(true);
    source.SetMute(false);
    // Out of range, and reaches the backend as 1.
    source.SetVolume(7);

    auto volumes = backend.Of(Kind::Volume);
    // One event for each setter call. Unmuting brings back the 0.3 that was set before, which
    // shows that mute does not overwrite the stored volume.
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(volumes[1].volume, 0);
    EXPECT_FLOAT_EQ(volumes[2].volume, 0.3f);
    EXPECT_FLOAT_EQ(volumes[3].volume, 1);
}

TEST_F(AudioTest, DeactivatingOrDestroyingTheObjectStopsItsSound) {
    auto& a = Source("A");
    a.SetClip("Back1");
    a.SetLoop(true);
    a.Play();
    auto& b = Source("B");
    b.SetClip("Back2");
    b.SetPlayOnAwake(true);
    // The source was already active when play-on-awake was set, so the object is switched off and
    // on to make it start.
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);  // plays on enable
    ASSERT_EQ(backend.Count(Kind::Play), 2);

    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    Destroy(b.gameObject());
    // Gives the destruction a frame to take place before the stops are counted.
    loop.Step();

    auto stops = backend.Of(Kind::Stop);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].source, a.InstanceId());
}

TEST_F(AudioTest, MissingClipOrDisabledSourceWarnsAndPlaysNothing) {
    engine::testing::LogCapture log;
    auto& source = Source();
    source.Play();
    // A null clip is reported with the same text as a source without a clip, so together with the
    // Play above that makes two.
    source.PlayOneShot(AudioClipPtr{}, 1);
    source.SetClip("Alert");
    source.SetEnabled(false);
    source.Play();

    EXPECT_EQ(log.Count("has no clip", LogLevel::Warning), 2);
    EXPECT_EQ(log.Count("disabled", LogLevel::Warning), 1);
    EXPECT_TRUE(backend.events().empty());
    // An empty name yields no clip at all, not a tone.
    EXPECT_EQ(AudioClips::Get(""), nullptr);
}

TEST(AudioClips, EveryNameGetsItsOwnStableTone) {
    // Has to come before the first Get, so that the lookups search empty folders and fall back to
    // tones.
    NoSoundFiles none;
    auto press = AudioClips::Get("btnPress");
    auto alert = AudioClips::Get("Alert");
    ASSERT_TRUE(press && alert);

    // Compares pointers: the second lookup returns the same clip object.
    EXPECT_EQ(AudioClips::Get("btnPress"), press);  // made once
    EXPECT_TRUE(press->synthesised());
    EXPECT_GT(press->length(), 0.1);
    EXPECT_DOUBLE_EQ(press->length(), double(press->samples().size()) / press->sampleRate());
    EXPECT_NE(press->samples(), alert->samples());
    // Tone builds the samples from the name alone, so a fresh call gives the same sound as the
    // stored clip.
    EXPECT_EQ(AudioClip::Tone("btnPress")->samples(), press->samples());
}

TEST(AudioClips, AssetFilesGiveTheirLengthAndDamagedOnesFallBackToTones) {
    NoSoundFiles none;
    auto dir = none.dir / "assets";
    engine::testing::LogCapture log;
    WriteBytes(dir / "sounds/Chime.wav", Wave(1.25));
    // 66150 samples at 44100 a second make the 1.5 s expected below.
    WriteBytes(dir / "sounds/Theme.ogg", OggVorbis(66150, 44100));
    // Starts like a WAVE file but stops inside the size field.
    WriteBytes(dir / "sounds/Broken.wav", {'R', 'I', 'F', 'F', 1, 2});
    auto truncated = OggVorbis(44100, 44100);
    // The last page announces a body of 8 bytes but keeps only 5, so the file ends in the middle
    // of a page.
    truncated.resize(truncated.size() - 3);
    WriteBytes(dir / "sounds/Cut.ogg", truncated);

    auto chime = AudioClips::Get("Chime");
    auto theme = AudioClips::Get("Theme");
    auto broken = AudioClips::Get("Broken");
    auto cut = AudioClips::Get("Cut");

    EXPECT_FALSE(chime->synthesised());
    EXPECT_DOUBLE_EQ(chime->length(), 1.25);
    EXPECT_EQ(chime->file(), dir / "sounds/Chime.wav");
    EXPECT_FALSE(theme->synthesised());
    EXPECT_DOUBLE_EQ(theme->length(), 1.5);
    EXPECT_TRUE(broken->synthesised());
    EXPECT_TRUE(cut->synthesised());
    // One warning each for Broken and Cut; the two good files add none.
    EXPECT_EQ(log.Count("unusable", LogLevel::Warning), 2);
}

// Picks SDL's audio driver through the environment. TearDown sets the dummy driver, not the
// earlier value, so a bad name never reaches the next test.
class SdlMixer : public ::testing::Test {
protected:
    void SetDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlMixer, NoDeviceMeansSilenceWithOneWarning) {
    SetDriver("no-such-driver");
    engine::testing::LogCapture log;
    SdlMixerBackend mixer;
    auto tone = AudioClip::Tone("Alert");

    // The first sound tries to open the device and fails. The calls after it must do nothing and
    // not warn again, hence the single warning.
    mixer.Play(1, *tone, 1, false);
    mixer.PlayOneShot(1, *tone, 0.5f);
    mixer.SetVolume(1, 0.2f);
    mixer.Stop(1);

    EXPECT_TRUE(mixer.Failed());
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(log.Count("running silent", LogLevel::Warning), 1);
}

TEST_F(SdlMixer, DummyDeviceOpensOnFirstSoundAndPlaysSources) {
    SetDriver("dummy");
    engine::testing::LogCapture log;
    engine::testing::Loop loop;
    // Installed through Audio, unlike the local mixer above, because here the sounds come from a
    // real source.
    auto& mixer = Audio::Use<SdlMixerBackend>();
    EXPECT_FALSE(mixer.IsOpen());  // nothing opens before the first sound

    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip("Back1");
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < 40; ++i) source.PlayOneShot("btnPress", 0.5f);  // more than the channels
    source.SetVolume(0.5f);
    source.Pause();
    source.UnPause();
    loop.RunFor(0.1);
    source.Stop();

    EXPECT_TRUE(mixer.IsOpen());
    EXPECT_FALSE(mixer.Failed());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // every clip became a mixer chunk
    // Comes last because `mixer` refers to the backend that is taken out here.
    Audio::SetBackend(nullptr);
}

}  // namespace
