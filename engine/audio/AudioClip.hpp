#pragma once
// AudioClip and AudioClips: named sounds with a length, and the registry that
// makes sure every name the game asks for has one.
//
// A clip is a sound file or a short tone synthesised from the name: mono
// 16-bit PCM, pitch and length drawn from a hash of the name, so different
// names sound different and the same name always sounds the same. A name
// finds its file in this order (a name may hold folders: "calls/B7"):
//   1. <asset root>/sounds/<name>.wav, .ogg or .oga (sounds we ship by hand);
//   2. <rendered folder>/<name>.wav (what the build renders: music, calls);
//   3. the sound that the theme map <asset root>/sounds/theme.txt gives the
//      name, in the installed sound theme (SoundTheme.hpp).
// Else the tone plays. A damaged file gets the tone and one warning; a map
// naming a theme that is not installed, one warning for the whole theme.
// A file's length is read from its header. Clips are made once, on first use
// or by Preload at start, and are immutable and shared afterwards.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // A synthesised tone.
    static std::shared_ptr<const AudioClip> Tone(std::string name);
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<int16_t> samples,
                                                        int sampleRate = kSampleRate);
    // nullptr (and the reason in `error`) when the file is missing or damaged.
    static std::shared_ptr<const AudioClip> FromFile(std::string name,
                                                     const std::filesystem::path& file,
                                                     std::string* error = nullptr, float gain = 1);

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // seconds
    uint64_t id() const { return id_; }        // unique per clip made in this run
    // Mono PCM of synthesised clips; empty for file clips (the backend reads `file`).
    const std::vector<int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    const std::filesystem::path& file() const { return file_; }
    bool synthesised() const { return file_.empty(); }
    float gain() const { return gain_; }  // 0..1, applied under every volume

private:
    AudioClip() = default;
    std::string name_;
    double length_ = 0;
    uint64_t id_ = 0;
    std::vector<int16_t> samples_;
    int sampleRate_ = kSampleRate;
    std::filesystem::path file_;
    float gain_ = 1;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    // The clip of that name: an asset file if one exists, else its tone.
    // nullptr only for an empty name.
    static AudioClipPtr Get(std::string_view name);
    static void Preload(const std::vector<std::string>& names);
    // Puts a clip under its name, replacing what was there (tests, generated sounds).
    static void Add(AudioClipPtr clip);
    static bool Contains(std::string_view name);

    // Folder that holds sounds/: the source tree's assets folder by default.
    // Setting it forgets the clips made so far and reloads the theme map.
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();
    static std::filesystem::path DefaultAssetRoot();
    // Folder of the sounds the build renders: the build tree's by default.
    static void SetRenderedFolder(std::filesystem::path folder);
    static const std::filesystem::path& RenderedFolder();
    static std::filesystem::path DefaultRenderedFolder();
    static void Clear();
};

}  // namespace engine
