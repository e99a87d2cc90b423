/*
 * Checks which file or synthesised tone each game clip name resolves to, and how the text formats
 * behind them are parsed. The lookup tests build a temporary tree through the sound-file fixtures,
 * start a log capture once it is ready, then ask AudioClips for clips and count the warnings. The
 * parser tests feed short texts to SoundTheme and Synth and compare the resulting entries, notes
 * and error lines. Two tests clear AudioClips and then expect real files in the default rendered
 * folder, so they need the build's renders to be there. The rest write what they need themselves
 * or read the game's own lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/SdlMixerBackend.hpp"
#include "engine/audio/SoundTheme.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/testing/LogCapture.hpp"
#include "tests/engine/audio/SoundFiles.hpp"

using namespace engine;
using namespace engine::testing::sounds;

namespace {

// Points at the game's own asset folder, not at a fixture's temporary one, so the fixtures can
// copy from it.
std::filesystem::path SoundData(const char* file) {
    return AudioClips::DefaultAssetRoot() / "sounds" / file;
}

// Clip name -> words, from the game's call list.
std::map<std::string, std::string> Calls() {
    // Splits at the first space only, so the words keep their own spaces: "Number7 B 7" gives the
    // key "Number7" and the words "B 7". If the file cannot be opened the loop never runs and the
    // map comes back empty.
    std::map<std::string, std::string> calls;
    std::ifstream in(SoundData("calls.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto space = line.find(' ');
        calls[line.substr(0, space)] = line.substr(space + 1);
    }
    return calls;
}

std::vector<SynthPiece> Music() {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one. After a failed load the callers get an empty list to loop
    // over instead of a null result.
    std::string error;
    auto pieces = Synth::Load(SoundData("music.txt"), &error);
    EXPECT_TRUE(pieces) << error;
    return pieces ? *pieces : std::vector<SynthPiece>{};
}

// Every clip the game plays: the music controller's, the roulette's, and the
// spoken calls of bingo (numbers, ball colours) and roulette (results).
std::vector<std::string> GameClips() {
    // 21 fixed names, then 75 bingo numbers, 37 roulette results and 10 ball colours: 143 clips in
    // all.
    std::vector<std::string> names = {
        "btnPress",     "Back1",           "Back2",           "Alert",         "HugeWin",
        "BigWin",       "DayReward",       "DailyReward",     "CrossOut",      "FruitSplash",
        "BingoTime",    "BingoWin",        "LvlUp",           "SetChips",      "StopSlot",
        "WheelFortune", "RouletteRolling", "RoulettePlacing", "RouletteLight", "RouletteWin",
        "RouletteLose"};
    // Bingo numbers start at 1, while the roulette results include zero.
    for (int n = 1; n <= 75; ++n) names.push_back("Number" + std::to_string(n));
    for (int n = 0; n <= 36; ++n) names.push_back("Roulette" + std::to_string(n));
    for (const char* colour : {"Blue", "Red", "White", "Green", "Yellow"}) {
        names.push_back(std::string(colour) + "Ball");
        names.push_back(std::string(colour) + "ShinyBall");
    }
    return names;
}

// The sound folders of a machine with the theme installed and the build's
// renders done: the game's own theme map, a file for every theme sound it
// names (in $XDG_DATA_DIRS) and a rendered file for every piece and call.
struct InstalledSounds : NoSoundFiles {
    // The base class is built first and supplies dir. Construct this before the first clip lookup
    // of a test, so that the files exist when AudioClips searches for them.
    InstalledSounds() {
        std::filesystem::create_directories(dir / "assets/sounds");
        std::filesystem::copy_file(SoundData("theme.txt"), dir / "assets/sounds/theme.txt");
        // Clips that share a theme sound write the same file again with the same content, which
        // does no harm. The length differs from that of the "bell" file which the XDG test adds
        // later.
        auto theme = SoundTheme::Load(SoundData("theme.txt"));
        for (auto& [clip, sound] : theme->sounds())
            WriteBytes(ThemeFile(sound.name), OggVorbis(22050, 44100));
        for (auto& piece : Music()) WriteBytes(dir / "rendered" / (piece.name + ".wav"), Wave(4));
        for (auto& [name, words] : Calls())
            WriteBytes(dir / "rendered" / (name + ".wav"), Wave(0.8));
    }
    std::filesystem::path ThemeFile(const std::string& sound) const {
        // For example "complete" becomes share/sounds/freedesktop/stereo/complete.oga under the
        // temporary folder. The theme folder is fixed here, so it has to agree with the theme
        // named in the game's map.
        return dir / "share/sounds/freedesktop/stereo" / (sound + ".oga");
    }
};

TEST(GameSounds, EveryClipFindsAFileWhenThemeAndRendersExist) {
    InstalledSounds installed;
    // Capture starts after the fixture is built, so the zero warnings expected at the end refer to
    // the lookups alone.
    engine::testing::LogCapture log;

    for (auto& name : GameClips()) {
        auto clip = AudioClips::Get(name);
        // ASSERT, since the lines below dereference the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->synthesised()) << name << " plays a tone";
        // Checking the folder proves that the clip came from the temporary tree and not from
        // sounds installed on the machine running the test.
        auto folder = clip->file().parent_path().string();
        EXPECT_TRUE(folder.starts_with(installed.dir.Path().string())) << name << ": " << folder;
    }
    // One clip for each route: BigWin goes through the theme map, which also gives it a gain of
    // 0.6, and Number7 is found as a rendered file under its own name.
    EXPECT_EQ(AudioClips::Get("BigWin")->file(), installed.ThemeFile("complete"));
    EXPECT_FLOAT_EQ(AudioClips::Get("BigWin")->gain(), 0.6f);
    EXPECT_EQ(AudioClips::Get("Number7")->file(), installed.dir / "rendered/Number7.wav");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(GameSounds, WithoutThemeOrRendersEveryClipIsAToneAfterOneWarning) {
    // The theme map is copied but none of the sounds it names, so the theme is known and yet has
    // no files.
    NoSoundFiles none;
    std::filesystem::create_directories(none.dir / "assets/sounds");
    std::filesystem::copy_file(SoundData("theme.txt"), none.dir / "assets/sounds/theme.txt");
    engine::testing::LogCapture log;

    for (auto& name : GameClips()) EXPECT_TRUE(AudioClips::Get(name)->synthesised()) << name;
    // The total is 1 after 143 lookups, and the next count shows that this one warning is about
    // the theme. A missing file must therefore not be reported clip by clip.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("'freedesktop' is not installed", LogLevel::Warning), 1);
}

TEST(GameSounds, DamagedFilesPlayTheToneWithOneWarningEach) {
    InstalledSounds installed;
    // Both files begin with the right format tag and then break off, one after 7 bytes and the
    // other after 4. They overwrite the good files before any lookup, so the damaged versions are
    // the ones found.
    WriteBytes(installed.ThemeFile("complete"), {'O', 'g', 'g', 'S', 0, 2, 9});
    WriteBytes(installed.dir / "rendered/Back1.wav", {'R', 'I', 'F', 'F'});
    engine::testing::LogCapture log;

    EXPECT_TRUE(AudioClips::Get("BigWin")->synthesised());
    // The repeated lookup must stay silent: three lookups of two damaged files give two warnings.
    EXPECT_TRUE(AudioClips::Get("BigWin")->synthesised());
    EXPECT_TRUE(AudioClips::Get("Back1")->synthesised());
    EXPECT_EQ(log.Count("unusable", LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A file whose header reads well but whose sound does not decode: the
    // mixer plays the tone instead, and says so once.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerBackend mixer;
    auto undecodable = AudioClips::Get("LvlUp");  // page structure only, no Vorbis data
    ASSERT_FALSE(undecodable->synthesised());
    // Played twice to show that the decoding failure is reported once. The zero count for "cannot
    // be played" shows that the replacement tone itself was accepted.
    mixer.PlayOneShot(1, *undecodable, 1);
    mixer.PlayOneShot(1, *undecodable, 1);
    EXPECT_EQ(log.Count("cannot be decoded", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("cannot be played", LogLevel::Warning), 0);
}

TEST(GameSounds, ThemeSoundsFollowTheXdgDataFolders) {
    InstalledSounds installed;
    // The fixture has already put a "bell" file in the shared data folder, so two candidates exist
    // and only the search order decides between them.
    auto own = installed.dir / "home/sounds/freedesktop/stereo/bell.oga";
    WriteBytes(own, OggVorbis(4410, 44100));
    AudioClips::Clear();
    EXPECT_EQ(AudioClips::Get("LvlUp")->file(), own);  // $XDG_DATA_HOME comes first

    // An empty XDG_DATA_DIRS counts as unset and brings in the two standard system folders. They
    // come after the user's data folder, which is entry 0.
    ScopedEnv unset("XDG_DATA_DIRS", "");
    auto folders = SoundTheme::DataFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[1], "/usr/local/share");
    EXPECT_EQ(folders[2], "/usr/share");
}

TEST(GameSounds, ThemeMapRejectsBadLines) {
    // In turn: no sound name, a gain above 1, a gain that is not a number, a surplus word, and a
    // theme line without a name.
    for (const char* text : {"btnPress", "btnPress click 1.5", "btnPress click loud",
                             "btnPress click 0.5 extra", "theme"}) {
        std::string error;
        EXPECT_FALSE(SoundTheme::Parse(std::string("# map\n") + text, &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    // Also covers a comment after a statement and a missing gain, which becomes 1.
    auto theme = SoundTheme::Parse("theme ocean  # a comment\nbtnPress click\nAlert bark 0.5\n");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->name(), "ocean");
    EXPECT_EQ(theme->SoundFor("btnPress")->name, "click");
    EXPECT_FLOAT_EQ(theme->SoundFor("btnPress")->gain, 1);
    EXPECT_FLOAT_EQ(theme->SoundFor("Alert")->gain, 0.5f);
}

TEST(SpokenCalls, TheCallForSevenIsBSevensFile) {
    // Indexing the map with a missing name yields an empty string, so a call absent from the list
    // fails its comparison instead of throwing.
    auto calls = Calls();
    EXPECT_EQ(calls["Number7"], "B 7");
    EXPECT_EQ(calls["Number16"], "I 16");
    EXPECT_EQ(calls["Number75"], "O 75");
    EXPECT_EQ(calls["GreenShinyBall"], "Green!");
    EXPECT_EQ(calls["Roulette7"], "Seven, red");
    EXPECT_EQ(calls["Roulette0"], "Zero, green");
#ifdef CASINO_HAS_SPOKEN_CALLS
    // Runs only in builds that define the macro. It looks for the real rendered call, so no
    // temporary sound folder is set up here.
    AudioClips::Clear();
    auto seven = AudioClips::Get("Number7");
    EXPECT_EQ(seven->file(), AudioClips::DefaultRenderedFolder() / "Number7.wav");
    // Lengths are in seconds. The bounds are loose because the exact duration of speech is not
    // fixed; they catch a nearly empty or runaway recording.
    EXPECT_GT(seven->length(), 0.3);
    EXPECT_LT(seven->length(), 3);
#endif
}

// Keys follow MIDI numbering, 12 * (octave + 1) + semitone: F#3 is 12 * 4 + 6 = 54 and Bb5 is 12 *
// 6 + 10 = 82.
struct KeyCase {
    const char* name;
    int key;
};

TEST(Synth, KeysAndBadStatements) {
    for (auto [name, key] : {KeyCase{"C4", 60}, KeyCase{"A4", 69}, KeyCase{"F#3", 54},
                             KeyCase{"Bb5", 82}, KeyCase{"C#0", 13}})
        EXPECT_EQ(Synth::Key(name), key) << name;
    // Refused: an unknown letter, a missing octave, a two-digit octave, a lower-case letter, a
    // sharp without an octave and a negative octave.
    for (const char* name : {"H4", "C", "C44", "c4", "C#", "Cb-1"})
        EXPECT_FALSE(Synth::Key(name)) << name;

    const char* head = "piece P tempo 120 beats 4\nvoice v partials 1:1 2:0.5\n";
    // Each entry breaks one rule, among them an unknown key, an undeclared voice, a negative
    // start, a zero length, zero repeats, a sequence without notes, and a ramp that starts with a
    // zero interval.
    for (const char* statement :
         {"v 0 1 X9", "w 0 1 C4", "v -1 1 C4", "v 0 0 C4", "v seq 0 0.5 *0 C4", "v seq 0 0.5 *2",
          "v ramp 0 2 0 0.1 C4", "voice w partials 0:1", "voice w sustain 2", "piece Q tempo 0"}) {
        std::string error;
        EXPECT_FALSE(Synth::Parse(std::string(head) + statement, &error)) << statement;
        EXPECT_NE(error.find("line 3"), std::string::npos) << statement << ": " << error;
    }
    // A voice needs a piece before it, so this is refused without the head.
    EXPECT_FALSE(Synth::Parse("voice v\n"));

    // Starts at beat 1 in steps of half a beat and plays the pattern twice. C4 sounds at 1 and is
    // held to 2, the "-" is a rest, and E4 follows at 2.5. The second pass begins at 3, giving 4
    // notes in total.
    auto seq = Synth::Parse(std::string(head) + "v seq 1 0.5 *2 C4 ~ - E4  # sharp: C#4\n");
    ASSERT_TRUE(seq);
    auto& notes = (*seq)[0].notes;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 1);
    EXPECT_DOUBLE_EQ(notes[0].beats, 1);  // held over the "~"
    EXPECT_EQ(notes[1].key, 64);
    EXPECT_DOUBLE_EQ(notes[1].beat, 2.5);
    EXPECT_DOUBLE_EQ(notes[2].beat, 3);

    // From beat 1 to beat 3 the spacing shrinks from 0.5 towards 0.1 while the keys alternate
    // between C4 and E4. A constant 0.5 would fit only 4 notes, so more than 6 already shows the
    // speeding up.
    auto ramp = Synth::Parse(std::string(head) + "v ramp 1 3 0.5 0.1 C4 E4\n");
    ASSERT_TRUE(ramp);
    auto& ticks = (*ramp)[0].notes;
    ASSERT_GT(ticks.size(), 6u);
    EXPECT_DOUBLE_EQ(ticks[0].beat, 1);
    EXPECT_DOUBLE_EQ(ticks[0].beats, 0.5);
    EXPECT_EQ(ticks[1].key, 64);
    EXPECT_EQ(ticks[2].key, 60);
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_LT(ticks[i].beats, ticks[i - 1].beats);  // speeding up
        // Each note starts exactly where the one before it ends, so the ramp leaves no gaps or
        // overlaps.
        EXPECT_DOUBLE_EQ(ticks[i].beat, ticks[i - 1].beat + ticks[i - 1].beats);
    }
    // No note may start at or after the end beat. The final spacing only has to come near 0.1,
    // because the notes need not land exactly on that beat.
    EXPECT_LT(ticks.back().beat, 3);
    EXPECT_NEAR(ticks.back().beats, 0.1, 0.05);
}

TEST(Synth, MusicLoopsAreLongAndSeamless) {
    auto pieces = Music();
    std::vector<std::string> loops;
    for (auto& piece : pieces) {
        if (!piece.loop) continue;
        loops.push_back(piece.name);
        auto samples = Synth::Render(piece);
        // Stops the test before front(), back() and the percentile index are used on an empty or
        // tiny buffer.
        ASSERT_GT(samples.size(), 1000u) << piece.name;
        double seconds = double(samples.size()) / Synth::kSampleRate;
        EXPECT_NEAR(seconds, piece.seconds(), 1e-3) << piece.name;
        // Absolute jumps between neighbouring samples. The subtraction is done in int, so even a
        // swing from one 16-bit extreme to the other does not overflow.
        std::vector<int> steps;
        for (size_t i = 1; i < samples.size(); ++i)
            steps.push_back(std::abs(samples[i] - samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // When a loop repeats, the last sample is followed by the first, and a big jump there is
        // heard as a click. It is compared with the 99th percentile of the sorted steps, for
        // example index 990 of 1000, so that a few sharp attacks cannot raise the limit.
        int seam = std::abs(samples.back() - samples.front());
        // The wrap is no bigger than an ordinary step inside the piece.
        EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << piece.name;
        // An absolute cap as well, about 655 of 32767, for pieces whose ordinary steps are
        // themselves large.
        EXPECT_LE(seam, 0.02 * 32767) << piece.name;
        // The loudest sample must match the piece's stated peak, with 2 units allowed for
        // rounding.
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_NEAR(peak, piece.peak * 32767, 2) << piece.name;
    }
    // Guards the two index accesses below. The loops keep the order of the music file, so Back1
    // and Back2 have to be its first looping pieces.
    ASSERT_GE(loops.size(), 2u);
    EXPECT_EQ(loops[0], "Back1");
    EXPECT_EQ(loops[1], "Back2");
    for (auto& piece : pieces)
        if (piece.name.starts_with("Back")) {
            EXPECT_GE(piece.seconds(), 4) << piece.name;
        }

    // The build rendered them where the program looks.
    AudioClips::Clear();
    for (const char* name : {"Back1", "Back2", "WheelFortune", "RouletteRolling"}) {
        auto clip = AudioClips::Get(name);
        EXPECT_FALSE(clip->synthesised()) << name;
        EXPECT_EQ(clip->file().parent_path(), AudioClips::DefaultRenderedFolder()) << name;
    }
    EXPECT_GE(AudioClips::Get("Back1")->length(), 4);
}

TEST(Synth, RenderedWaveReadsBack) {
    engine::testing::TempDir dir;
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32767};
    // The folder "a" does not exist yet, so this also shows that WriteWave creates missing parent
    // folders.
    ASSERT_TRUE(Synth::WriteWave(dir / "a/b.wav", samples, 22050));
    auto clip = AudioClip::FromFile("b", dir / "a/b.wav");
    ASSERT_TRUE(clip);
    // Five samples at 22050 per second, with no padding added to the length.
    EXPECT_DOUBLE_EQ(clip->length(), 5.0 / 22050);
    std::string error;
    // b.wav is a regular file and cannot serve as a folder, which makes the write fail whatever
    // the user's permissions are.
    EXPECT_FALSE(Synth::WriteWave(dir / "a/b.wav/c.wav", samples, 22050, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
