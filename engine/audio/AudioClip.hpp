#pragma once
// AudioClip and AudioClips: named sounds with a length, and the registry that
// makes sure every name the game asks for has one.
//
// A clip is either an asset file (assets/sounds/<name>.wav or .ogg under the
// asset root; its length is read from the file's header) or a short tone
// synthesised from the name: mono 16-bit PCM, pitch and length drawn from a
// hash of the name, so different names sound different and the same name
// always sounds the same. A missing, unreadable or damaged file gets the tone
// (with one warning for a damaged file). Clips are made once, on first use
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
                                                     std::string* error = nullptr);

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // seconds
    uint64_t id() const { return id_; }        // unique per clip made in this run
    // Mono PCM of synthesised clips; empty for file clips (the backend reads `file`).
    const std::vector<int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    const std::filesystem::path& file() const { return file_; }
    bool synthesised() const { return file_.empty(); }

private:
    AudioClip() = default;
    std::string name_;
    double length_ = 0;
    uint64_t id_ = 0;
    std::vector<int16_t> samples_;
    int sampleRate_ = kSampleRate;
    std::filesystem::path file_;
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

    // Folder that holds sounds/; "assets" (relative to the working folder) by default.
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();
    static void Clear();
};

}  // namespace engine
