#pragma once
// Synth: a small additive synthesiser that turns a written piece of music
// into mono 16-bit PCM, so the game's music and a few effects are rendered
// at build time instead of recorded.
//
// A voice is a few sine partials (frequency ratio and amplitude) under an
// attack-decay-sustain-release envelope; the mix goes through a gentle
// one-pole low-pass and is scaled to the piece's peak. A looping piece is
// rendered as one period of its endless repetition: tails that run past the
// end sound again at the start, so its last sample meets its first.
//
// Pieces are text (Parse), one statement a line, a word that starts with "#"
// opening a comment:
//   piece <name> tempo <bpm> beats <n> [loop|once] [lowpass <hz>] [peak <0..1>]
//   voice <name> partials <ratio:amp>... [attack <s>] [decay <s>]
//         [sustain <0..1>] [release <s>] [gain <g>]
//   <voice> <beat> <beats> <key>...            a chord: keys such as C4, F#3, Bb5
//   <voice> seq <beat> <step> [*<n>] <key|~|->...
//                                             notes one step apart; "~" holds the
//                                             previous note, "-" rests; *n repeats
//   <voice> ramp <from> <to> <first gap> <last gap> <key>...
//                                             notes from beat `from` to `to`, their
//                                             gap sliding from first to last (a
//                                             ratchet speeding up or slowing down)
// Beats count from 0; voices and notes belong to the piece above them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SynthVoice {
    struct Partial {
        float ratio = 1;
        float amplitude = 1;
    };
    std::string name;
    std::vector<Partial> partials;
    float attack = 0.01f;  // seconds
    float decay = 0.3f;    // seconds to fall most of the way to sustain
    float sustain = 0.5f;  // level held while the note is down
    float release = 0.2f;  // seconds to silence after the note ends
    float gain = 0.3f;
};

struct SynthNote {
    int voice = 0;  // index into the piece's voices
    double beat = 0;
    double beats = 1;
    int key = 69;  // MIDI key; 69 is A4 (440 Hz)
};

struct SynthPiece {
    std::string name;
    double tempo = 120;  // beats per minute
    double beats = 16;
    bool loop = true;
    float lowpass = 4000;  // Hz
    float peak = 0.45f;    // of full scale
    std::vector<SynthVoice> voices;
    std::vector<SynthNote> notes;

    double seconds() const { return beats * 60 / tempo; }
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // nullopt (and the line at fault in `error`) on a bad statement.
    static std::optional<std::vector<SynthPiece>> Parse(std::string_view text,
                                                        std::string* error = nullptr);
    static std::optional<std::vector<SynthPiece>> Load(const std::filesystem::path& file,
                                                       std::string* error = nullptr);
    // "C4" is 60, "A4" 69, "F#3" 54, "Bb5" 82.
    static std::optional<int> Key(std::string_view name);

    // A loop renders exactly its beats; a one-off adds its longest release.
    static std::vector<int16_t> Render(const SynthPiece& piece, int sampleRate = kSampleRate);

    // A mono 16-bit RIFF/WAVE file; false (and why in `error`) when it cannot be written.
    static bool WriteWave(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                          int sampleRate, std::string* error = nullptr);
};

}  // namespace engine
