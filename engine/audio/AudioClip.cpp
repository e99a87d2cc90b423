/*
 * Turns names into clips and keeps each result in one registry, so a name is resolved once until
 * the registry is emptied. A lookup tries the files under both folders, then the theme map, and
 * ends with a tone computed from a hash of the name. For files only the length is worked out here,
 * by walking container headers; the samples stay on disk. The registry and the id counter have no
 * lock, so calls must not overlap. Changing a folder empties the registry, because what a name
 * resolves to depends on both folders.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "engine/audio/SoundTheme.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
namespace {

// Ids start at 1, so no finished clip carries the 0 an AudioClip begins with. They are not reused,
// even when a name is made again after a reset, which lets a backend cache by id.
uint64_t NextClipId() {
    static uint64_t next = 0;
    return ++next;
}

// Mixes in one byte at a time by xor and multiply, wrapping at 64 bits. The unsigned char loop
// variable keeps bytes above 127 from being sign-extended. Tones are derived from this value, so
// changing either constant changes how they sound.
uint64_t Fnv1a(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Little-endian read without a bounds check: the caller makes sure that at + 3 is inside the
// buffer. The top byte is widened before the shift because shifting an int by 24 could reach its
// sign bit.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint64_t U64(const std::vector<unsigned char>& b, size_t at) {
    return U32(b, at) | (uint64_t(U32(b, at + 4)) << 32);
}

// An empty file counts as read and gives no bytes; the length readers then reject it.
bool ReadAll(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Seconds of sound in a RIFF/WAVE file, or a negative value when it is not one.
double WavLength(const std::vector<unsigned char>& b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return -1;
    }
    uint32_t byteRate = 0;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. Unknown chunks are skipped; every
    // break, like running out of chunks, ends in the damaged header error below.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) break;
            // A format with no channels or a zero sample rate is refused, even if its byte rate
            // looks usable.
            if (U16(b, body + 2) == 0 || U32(b, body + 4) == 0) break;
            byteRate = U32(b, body + 8);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format chunk has to come first: without a byte rate the data cannot be turned
            // into seconds, nor divided by.
            if (byteRate == 0) break;
            // Streaming writers leave the size open; what the file holds is what plays.
            uint64_t available = b.size() - body;
            // With a byte rate of 88200, a declared size of 4294967295 and 44100 bytes left in the
            // file, the result is 0.5 seconds.
            return static_cast<double>(std::min<uint64_t>(size, available)) / byteRate;
        }
        // Chunk bodies are padded to an even length that the size leaves out: a size of 5 moves on
        // by 6.
        at = body + size + (size & 1);
    }
    error = "damaged WAVE header";
    return -1;
}

// Seconds of sound in an Ogg Vorbis or Opus file: last granule position over the rate.
double OggLength(const std::vector<unsigned char>& b, std::string& error) {
    int64_t lastGranule = -1;
    uint32_t serial = 0;
    double rate = 0;
    uint64_t preSkip = 0;
    size_t at = 0;
    bool first = true;
    // A page has a 27-byte header whose last byte counts the segments, then one length byte per
    // segment, then the body. The walk stops at the first page that is cut short or lacks the tag,
    // and the checks after the loop judge where it stopped.
    while (at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0) {
        size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i) bodySize += b[at + 27 + i];
        size_t body = at + 27 + segments;
        if (body + bodySize > b.size()) break;
        uint32_t pageSerial = U32(b, at + 14);
        // The first page names the codec, and its serial number picks the stream to measure. Pages
        // of other streams in the same file are walked over but do not count.
        if (first) {
            serial = pageSerial;
            if (bodySize >= 16 && b[body] == 1 &&
                std::memcmp(b.data() + body + 1, "vorbis", 6) == 0) {
                rate = U32(b, body + 12);
            } else if (bodySize >= 19 && std::memcmp(b.data() + body, "OpusHead", 8) == 0) {
                // Opus granule positions count at 48 kHz whatever rate the sound was recorded at.
                rate = 48000;
                // Samples the decoder throws away at the start; they are part of the granule
                // position but are not heard.
                preSkip = U16(b, body + 10);
            }
            first = false;
        }
        int64_t granule = static_cast<int64_t>(U64(b, at + 6));
        // A granule of -1 marks a page on which no packet ends, so the last real position is kept.
        if (pageSerial == serial && granule >= 0) lastGranule = granule;
        at = body + bodySize;
    }
    if (first) {
        error = "not an Ogg file";
        return -1;
    }
    if (rate <= 0) {
        error = "Ogg stream is neither Vorbis nor Opus";
        return -1;
    }
    // A good file is used up exactly by whole pages. Stopping short of the end means a truncated
    // page or foreign bytes after the last one.
    if (lastGranule < 0 || at != b.size()) {
        error = "damaged Ogg stream";
        return -1;
    }
    // An Opus file ending at granule 48312 with a pre-skip of 312 lasts 48000 / 48000 = 1 second.
    // A stream shorter than its pre-skip has length 0, which is still a valid clip.
    double samples = static_cast<double>(lastGranule) - static_cast<double>(preSkip);
    return samples > 0 ? samples / rate : 0;
}

// The transparent std::less<> lets a string_view be looked up without building a string.
// themeLoaded records the attempt, not its success, so a missing or unusable map is not read again
// on each lookup.
struct Registry {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::filesystem::path root = AudioClips::DefaultAssetRoot();
    std::filesystem::path rendered = AudioClips::DefaultRenderedFolder();
    std::optional<SoundTheme> theme;  // loaded on the first lookup that needs it
    bool themeLoaded = false;
    bool themeMissingWarned = false;

    // Drops the registry's own references only; a clip still held by a source lives on. The theme
    // goes too, so the next lookup that needs it reads the map again.
    void Forget() {
        clips.clear();
        theme.reset();
        themeLoaded = false;
        themeMissingWarned = false;
    }

    // The result points into the optional and is valid until Forget. Having no map file is normal
    // and gives nullptr silently; a map that fails to load gives one warning.
    const SoundTheme* Theme() {
        if (!themeLoaded) {
            themeLoaded = true;
            auto file = root / "sounds" / "theme.txt";
            std::error_code ec;
            if (std::filesystem::exists(file, ec)) {
                std::string error;
                theme = SoundTheme::Load(file, &error);
                if (!theme)
                    Log::Warning("Sound theme map " + file.string() + " is unusable (" + error +
                                 "); generated tones play instead");
            }
        }
        return theme ? &*theme : nullptr;
    }
};

// A function-local static is built on first use, so it is ready even when another file's static
// initialiser asks for a clip.
Registry& Clips() {
    static Registry registry;
    return registry;
}

// Clips are immutable, so a reset only forgets them; the folders are the
// app's settings and stay.
StaticReset clipsReset{[] { Clips().Forget(); }};

// The error_code overload makes an unreadable path count as no file instead of throwing.
bool IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// The match is exact and in lower case; a file with another extension goes to the WAVE reader.
bool IsOgg(const std::filesystem::path& file) {
    return file.extension() == ".ogg" || file.extension() == ".oga";
}

// The clip of `file`, or nullptr after one warning when the file is damaged.
AudioClipPtr Usable(std::string_view name, const std::filesystem::path& file, float gain = 1) {
    std::string error;
    auto clip = AudioClip::FromFile(std::string(name), file, &error, gain);
    if (!clip)
        Log::Warning("Sound file " + file.string() + " is unusable (" + error +
                     "); a generated tone plays instead");
    return clip;
}

// The map turns the name into a theme sound and a gain, and the theme then finds the file. An
// installed theme that lacks the sound warns for that name; an empty folder means the theme is not
// installed, which warns once until the next Forget. In both cases nullptr sends Get on to the
// tone.
AudioClipPtr FromTheme(Registry& r, std::string_view name) {
    const SoundTheme* theme = r.Theme();
    const SoundTheme::Sound* sound = theme ? theme->SoundFor(name) : nullptr;
    if (!sound) return nullptr;
    if (auto file = theme->Find(sound->name); !file.empty()) return Usable(name, file, sound->gain);
    if (!theme->Folder().empty()) {
        Log::Warning("Sound theme '" + theme->name() + "' has no sound '" + sound->name + "' for " +
                     std::string(name) + "; a generated tone plays instead");
    } else if (!r.themeMissingWarned) {
        r.themeMissingWarned = true;
        Log::Warning("Sound theme '" + theme->name() + "' is not installed (no sounds/" +
                     theme->name() + " in the XDG data folders); generated tones play instead");
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name,
                                                        std::vector<int16_t> samples,
                                                        int sampleRate) {
    // The constructor is private, so std::make_shared cannot reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip);
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate > 0 ? sampleRate : kSampleRate;
    // Has to be computed before the samples are moved away. 22050 samples at 44100 Hz give 0.5
    // seconds.
    clip->length_ = static_cast<double>(samples.size()) / clip->sampleRate_;
    clip->samples_ = std::move(samples);
    clip->id_ = NextClipId();
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name) {
    uint64_t h = Fnv1a(name);
    // Picks one of 24 semitone steps from 330 Hz up: a remainder of 12 is one octave, 660 Hz.
    // Higher bits of the hash choose a length of 0.2 to 0.4 seconds and an overtone strength of
    // 0.15 to 0.45.
    double frequency = 330.0 * std::pow(2.0, static_cast<double>(h % 24) / 12.0);
    double seconds = 0.2 + 0.05 * static_cast<double>((h >> 8) % 5);
    double overtone = 0.15 + 0.1 * static_cast<double>((h >> 16) % 4);
    size_t count = static_cast<size_t>(seconds * kSampleRate);
    std::vector<int16_t> samples(count);
    constexpr double kTwoPi = 6.283185307179586;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The 5 ms rise and the 10 ms fall at the end bring the wave to zero at both edges, which
        // avoids clicks.
        double attack = std::min(1.0, t / 0.005);
        double decay = std::exp(-4.0 * t / seconds) * std::min(1.0, (seconds - t) / 0.01);
        double wave =
            std::sin(kTwoPi * frequency * t) + overtone * std::sin(2 * kTwoPi * frequency * t);
        // Dividing by 1 + overtone keeps the wave within -1 to 1, so the peak stays below about
        // 11468 and fits in 16 bits.
        samples[i] = static_cast<int16_t>(0.35 * 32767 * attack * decay * wave / (1 + overtone));
    }
    return FromSamples(std::move(name), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromFile(std::string name,
                                                     const std::filesystem::path& file,
                                                     std::string* error, float gain) {
    std::string why;
    std::vector<unsigned char> bytes;
    double length = -1;
    if (!ReadAll(file, bytes))
        why = "cannot be read";
    else if (IsOgg(file))
        length = OggLength(bytes, why);
    else
        length = WavLength(bytes, why);
    // Only a negative length is failure; it is also what remains when the file could not be read.
    // A file with no sound in it passes with length 0.
    if (length < 0) {
        if (error) *error = why;
        return nullptr;
    }
    auto clip = std::shared_ptr<AudioClip>(new AudioClip);
    clip->name_ = std::move(name);
    clip->length_ = length;
    clip->file_ = file;
    clip->gain_ = std::clamp(gain, 0.f, 1.f);
    clip->id_ = NextClipId();
    return clip;
}

// The outcome is stored whatever it is, tones included, so a file added later is not noticed until
// the registry is emptied.
AudioClipPtr AudioClips::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& r = Clips();
    if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
    AudioClipPtr clip;
    std::vector<std::filesystem::path> files;
    for (const char* extension : {".wav", ".ogg", ".oga"})
        files.push_back(r.root / "sounds" / (std::string(name) + extension));
    files.push_back(r.rendered / (std::string(name) + ".wav"));
    for (auto& file : files) {
        if (!IsFile(file)) continue;
        // A damaged file does not end the search: it is reported and the next candidate gets its
        // turn.
        if ((clip = Usable(name, file))) break;
    }
    if (!clip) clip = FromTheme(r, name);
    if (!clip) clip = AudioClip::Tone(std::string(name));
    r.clips.emplace(std::string(name), clip);
    return clip;
}

void AudioClips::Preload(const std::vector<std::string>& names) {
    for (auto& name : names) Get(name);
}

void AudioClips::Add(AudioClipPtr clip) {
    if (!clip || clip->name().empty()) return;
    // std::move is only a cast here, so the name is still readable as the key; the assignment
    // empties clip afterwards.
    Clips().clips[clip->name()] = std::move(clip);
}

// Tells whether the clip has been made or added already; it neither looks on disk nor creates
// anything.
bool AudioClips::Contains(std::string_view name) {
    return Clips().clips.count(name) > 0;
}

// The theme map is found below this root, so it has to be forgotten along with the clips. Clips
// put in by Add are lost as well.
void AudioClips::SetAssetRoot(std::filesystem::path root) {
    Clips().root = std::move(root);
    Clips().Forget();
}

const std::filesystem::path& AudioClips::AssetRoot() {
    return Clips().root;
}

std::filesystem::path AudioClips::DefaultAssetRoot() {
#ifdef CASINO_ASSETS_DIR
    return CASINO_ASSETS_DIR;
#else
    // Relative, so it depends on the working directory of the process.
    return "assets";
#endif
}

void AudioClips::SetRenderedFolder(std::filesystem::path folder) {
    Clips().rendered = std::move(folder);
    Clips().Forget();
}

const std::filesystem::path& AudioClips::RenderedFolder() {
    return Clips().rendered;
}

std::filesystem::path AudioClips::DefaultRenderedFolder() {
#ifdef CASINO_RENDERED_SOUNDS_DIR
    return CASINO_RENDERED_SOUNDS_DIR;
#else
    return "sounds";
#endif
}

void AudioClips::Clear() {
    Clips().Forget();
}

}  // namespace engine
