/*
 * Parses written music into pieces, renders a piece to samples and writes samples as a wave file.
 * Load passes a file's text to Parse, where a Parser handles one line at a time and adds voices
 * and notes to the last piece begun, so a voice must stand before the notes that name it. Render
 * mixes the notes in floating point, filters the mix and scales it to 16 bits. The steps share no
 * state beyond the values passed between them, so a piece built in code can be rendered too if its
 * voice indices are valid.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::stringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be a finite number, so "4x" gives nullopt. std::stod throws when there is no
// number or it is out of range, and that ends as nullopt too.
std::optional<double> Number(const std::string& text) {
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Hands each option word from words[from] on, with the number after it, to
// `set`, which answers false for a bad option and steps `i` past a number it takes.
template <class Set>
bool Options(const std::vector<std::string>& words, size_t from, Set set) {
    for (size_t i = from; i < words.size(); ++i) {
        // The last word has no successor, so it gets nullopt, and an option that needs a number
        // then fails.
        if (set(words[i], i + 1 < words.size() ? Number(words[i + 1]) : std::nullopt, i)) continue;
        return false;
    }
    return true;
}

class Parser {
public:
    std::optional<std::vector<SynthPiece>> Run(std::string_view text, std::string* error) {
        std::stringstream in{std::string(text)};
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            auto words = Words(line);
            // "#" opens a comment as a word of its own; inside a key it is a sharp.
            auto comment = std::find_if(words.begin(), words.end(),
                                        [](const std::string& w) { return w.starts_with('#'); });
            words.erase(comment, words.end());
            if (words.empty()) continue;
            std::string why = Statement(words);
            if (!why.empty()) {
                if (error) *error = "line " + std::to_string(number) + ": " + why;
                return std::nullopt;
            }
        }
        if (pieces_.empty()) {
            if (error) *error = "no piece";
            return std::nullopt;
        }
        // The pieces are moved out, so a Parser is good for one Run.
        return std::move(pieces_);
    }

private:
    // Returns the reason for a failure, or an empty string on success. The keywords are tested
    // before voice names, so a voice named "piece" or "voice" could not be given notes.
    std::string Statement(const std::vector<std::string>& w) {
        if (w[0] == "piece") return Piece(w);
        if (pieces_.empty()) return "'" + w[0] + "' before any piece";
        if (w[0] == "voice") return Voice(w);
        return Notes(w);
    }

    std::string Piece(const std::vector<std::string>& w) {
        if (w.size() < 2) return "a piece needs a name";
        SynthPiece piece;
        piece.name = w[1];
        bool ok =
            Options(w, 2, [&](const std::string& key, std::optional<double> value, size_t& i) {
                if (key == "loop" || key == "once") {
                    piece.loop = key == "loop";
                    return true;
                }
                if (!value) return false;
                if (key == "tempo" && *value > 0)
                    piece.tempo = *value;
                else if (key == "beats" && *value > 0)
                    piece.beats = *value;
                else if (key == "lowpass" && *value > 0)
                    piece.lowpass = static_cast<float>(*value);
                else if (key == "peak" && *value > 0 && *value <= 1)
                    piece.peak = static_cast<float>(*value);
                else
                    return false;
                // Steps over the number just used; the loop in Options then steps over the key.
                ++i;
                return true;
            });
        if (!ok) return "bad piece option";
        pieces_.push_back(std::move(piece));
        return {};
    }

    std::string Voice(const std::vector<std::string>& w) {
        if (w.size() < 2) return "a voice needs a name";
        SynthVoice voice;
        voice.name = w[1];
        bool inPartials = false;
        bool ok =
            Options(w, 2, [&](const std::string& key, std::optional<double> value, size_t& i) {
                // Assigns and returns true in one go. From here words with a colon are read as
                // ratio:amplitude pairs, until a word without one ends the list.
                if (key == "partials") return inPartials = true;
                if (auto colon = key.find(':'); inPartials && colon != std::string::npos) {
                    auto ratio = Number(key.substr(0, colon));
                    auto amplitude = Number(key.substr(colon + 1));
                    if (!ratio || !amplitude || *ratio <= 0) return false;
                    voice.partials.push_back(
                        {static_cast<float>(*ratio), static_cast<float>(*amplitude)});
                    return true;
                }
                inPartials = false;
                if (!value || *value < 0) return false;
                float v = static_cast<float>(*value);
                if (key == "attack")
                    voice.attack = v;
                else if (key == "decay")
                    voice.decay = v;
                else if (key == "sustain" && v <= 1)
                    voice.sustain = v;
                else if (key == "release")
                    voice.release = v;
                else if (key == "gain")
                    voice.gain = v;
                else
                    return false;
                ++i;
                return true;
            });
        if (!ok) return "bad voice option";
        // A voice without partials gets one default partial, a plain sine at the note's own
        // frequency.
        if (voice.partials.empty()) voice.partials.push_back({});
        pieces_.back().voices.push_back(std::move(voice));
        return {};
    }

    std::string Notes(const std::vector<std::string>& w) {
        auto& piece = pieces_.back();
        int voice = -1;
        // The search runs to the end, so of two voices with the same name the later one is taken.
        // Notes keep an index, not a pointer, because the voice vector may still grow.
        for (size_t v = 0; v < piece.voices.size(); ++v)
            if (piece.voices[v].name == w[0]) voice = static_cast<int>(v);
        if (voice < 0) return "unknown voice '" + w[0] + "'";
        if (w.size() > 1 && w[1] == "ramp") return Ramp(voice, w);
        bool seq = w.size() > 1 && w[1] == "seq";
        size_t at = seq ? 2 : 1;
        if (w.size() < at + 3) return "a note needs a beat, a length and a key";
        auto beat = Number(w[at]);
        auto length = Number(w[at + 1]);
        if (!beat || !length || *beat < 0 || *length <= 0) return "bad beat or length";
        std::vector<std::string> keys(w.begin() + static_cast<long>(at) + 2, w.end());
        if (!seq) {
            for (auto& name : keys) {
                auto key = Synth::Key(name);
                if (!key) return "bad key '" + name + "'";
                // Notes stored before a bad key need no undoing, since a failed statement makes
                // Run drop the whole result.
                piece.notes.push_back({voice, *beat, *length, *key});
            }
            return {};
        }
        int repeat = 1;
        if (keys.front().starts_with('*')) {
            auto n = Number(keys.front().substr(1));
            if (!n || *n < 1 || *n > 4096) return "bad repeat";
            // A fractional count is cut down, so "*2.7" plays the keys twice.
            repeat = static_cast<int>(*n);
            keys.erase(keys.begin());
            if (keys.empty()) return "a sequence needs keys";
        }
        double t = *beat;
        // An index stays valid when push_back moves the notes to new storage; a pointer or
        // reference would not.
        constexpr size_t kNone = static_cast<size_t>(-1);
        size_t held = kNone;  // index of the note a "~" lengthens
        for (int r = 0; r < repeat; ++r) {
            for (auto& name : keys) {
                if (name == "~") {
                    // With "seq 0 0.5 C4 ~ - E4", C4 starts at beat 0 and grows to 1 beat, the
                    // rest covers 1 to 1.5, and E4 starts at 1.5. The held note carries over into
                    // the next repeat, so a leading "~" there lengthens the last note of the pass
                    // before. After a rest, "~" just lets time pass.
                    if (held != kNone) piece.notes[held].beats += *length;
                } else if (name == "-") {
                    held = kNone;
                } else {
                    auto key = Synth::Key(name);
                    if (!key) return "bad key '" + name + "'";
                    held = piece.notes.size();
                    piece.notes.push_back({voice, t, *length, *key});
                }
                t += *length;
            }
        }
        return {};
    }

    // <voice> ramp <from> <to> <first gap> <last gap> <key>...: notes from beat
    // `from` up to `to`, the gap between them sliding evenly in ratio from the
    // first to the last, each note as long as its gap, keys taken in turn.
    std::string Ramp(int voice, const std::vector<std::string>& w) {
        if (w.size() < 7) return "a ramp needs from, to, first gap, last gap and a key";
        auto from = Number(w[2]), to = Number(w[3]), first = Number(w[4]), last = Number(w[5]);
        // The lower bound on both gaps keeps the loop below moving forward and limits how many
        // notes it can make.
        if (!from || !to || !first || !last || *from < 0 || *to <= *from || *first < 0.01 ||
            *last < 0.01)
            return "bad ramp";
        std::vector<int> keys;
        for (size_t i = 6; i < w.size(); ++i) {
            auto key = Synth::Key(w[i]);
            if (!key) return "bad key '" + w[i] + "'";
            keys.push_back(*key);
        }
        auto& notes = pieces_.back().notes;
        size_t k = 0;
        // The small margin stops rounding error from adding one more note right at the end beat.
        for (double t = *from; t < *to - 1e-9; ++k) {
            // The exponent goes from 0 at the start to 1 at the end. For a ramp from 0 to 4 with
            // gaps 1 to 0.25, the first gap is 1, and the next, at beat 1, is 0.25^(1/4), about
            // 0.71. The final note may ring past the end beat, as its length is not cut.
            double gap = *first * std::pow(*last / *first, (t - *from) / (*to - *from));
            notes.push_back({voice, t, gap, keys[k % keys.size()]});
            t += gap;
        }
        return {};
    }

    std::vector<SynthPiece> pieces_;
};

// Loudness of a note `t` seconds after its start, when it is held for `held` seconds. The release
// fades in a straight line from the level reached at `held`, so a note let go during its attack
// does not jump. An attack of 0 skips the first branch and so never divides by zero.
float Envelope(const SynthVoice& v, double t, double held) {
    auto level = [&](double at) {
        if (at < v.attack) return at / v.attack;
        // After `decay` seconds exp(-3), about 5%, of the fall is left: with sustain 0.5 the level
        // is then about 0.525.
        double fall = v.decay > 0 ? std::exp(-3 * (at - v.attack) / v.decay) : 0;
        return v.sustain + (1 - v.sustain) * fall;
    };
    if (t < held) return static_cast<float>(level(t));
    if (v.release <= 0) return 0;
    double after = t - held;
    return after >= v.release ? 0 : static_cast<float>(level(held) * (1 - after / v.release));
}

}  // namespace

std::optional<std::vector<SynthPiece>> Synth::Parse(std::string_view text, std::string* error) {
    return Parser{}.Run(text, error);
}

std::optional<std::vector<SynthPiece>> Synth::Load(const std::filesystem::path& file,
                                                   std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file.string() + " cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::optional<int> Synth::Key(std::string_view name) {
    // Semitones above C, indexed from A. Octaves change at C, which is why A and B have the
    // highest steps.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int key = kSteps[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++key, ++at;
    else if (name[at] == 'b')
        --key, ++at;
    // Exactly one octave digit must remain. The length is tested first, so "C#" is refused before
    // reading past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    // F#3 gives 12 * (3 + 1) + 6 = 54.
    return 12 * (name[at] - '0' + 1) + key;
}

std::vector<int16_t> Synth::Render(const SynthPiece& piece, int sampleRate) {
    const double rate = sampleRate;
    const double beatSeconds = 60 / piece.tempo;
    float longestRelease = 0;
    for (auto& v : piece.voices) longestRelease = std::max(longestRelease, v.release);
    size_t count = static_cast<size_t>(std::llround(piece.seconds() * rate));
    // A 16-beat piece at tempo 120 lasts 8 seconds, or 352800 samples at 44100 Hz. The extra room
    // lets a note that ends on the last beat fade out fully.
    if (!piece.loop) count += static_cast<size_t>(std::ceil(longestRelease * rate));
    // Also keeps the modulo below from dividing by zero.
    if (count == 0) return {};
    std::vector<double> mix(count, 0.0);

    for (auto& note : piece.notes) {
        const SynthVoice& voice = piece.voices[static_cast<size_t>(note.voice)];
        double frequency = 440 * std::pow(2.0, (note.key - 69) / 12.0);
        double held = note.beats * beatSeconds;
        size_t start = static_cast<size_t>(std::llround(note.beat * beatSeconds * rate));
        size_t length = static_cast<size_t>(std::ceil((held + voice.release) * rate));
        for (size_t i = 0; i < length; ++i) {
            size_t at = start + i;
            // In a loop, a note running past the end is added in at the start, going round more
            // than once if it is longer than the piece. In a one-off it is cut at the end of the
            // buffer.
            if (piece.loop)
                at %= count;
            else if (at >= count)
                break;
            double t = i / rate;
            double wave = 0;
            for (auto& p : voice.partials) {
                double f = frequency * p.ratio;
                // A partial at or above half the sample rate cannot be represented and would fold
                // back as a false lower tone, so it is left out.
                if (f < rate / 2) wave += p.amplitude * std::sin(kTwoPi * f * t);
            }
            mix[at] += voice.gain * Envelope(voice, t, held) * wave;
        }
    }

    // One pass settles the filter on the loop's own end, the next is the output.
    const double alpha = 1 - std::exp(-kTwoPi * piece.lowpass / rate);
    // A one-off keeps this zero state, since silence comes before its first sample.
    double state = 0;
    if (piece.loop)
        for (double x : mix) state += alpha * (x - state);
    double peak = 0;
    for (double& x : mix) {
        state += alpha * (x - state);
        x = state;
        peak = std::max(peak, std::abs(x));
    }
    // The loudest filtered sample lands on the piece's peak: 0.45 gives about 14745. Voice gains
    // therefore set the balance within a piece, not its final loudness. A silent mix gets scale 0
    // instead of a division by zero.
    double scale = peak > 0 ? piece.peak * 32767 / peak : 0;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -32767.0, 32767.0)));
    return samples;
}

bool Synth::WriteWave(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                      int sampleRate, std::string* error) {
    std::error_code ec;
    // The error code is not read here; if the folder is missing, opening the file fails and the
    // check at the end reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Bytes go out lowest first, as RIFF requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    uint32_t rate = static_cast<uint32_t>(sampleRate);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    out.flush();
    // Stream errors stick, so one test after the flush covers a failed open and any failed write.
    if (!out) {
        if (error) *error = file.string() + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
