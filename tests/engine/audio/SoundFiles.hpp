#pragma once
// Sound files for the audio tests: WAVE files of silence, the page structure
// of Ogg Vorbis streams, and NoSoundFiles, which points every sound folder
// (asset root, rendered sounds, XDG data folders) into a fresh temp folder for
// one test and puts the defaults back after it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/testing/TempDir.hpp"

namespace engine::testing::sounds {

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
inline void PutText(std::vector<unsigned char>& b, const char* text) {
    for (; *text; ++text) b.push_back(static_cast<unsigned char>(*text));
}

// A mono 16-bit WAVE file of `seconds` of silence.
inline std::vector<unsigned char> Wave(double seconds, uint32_t rate = 8000) {
    uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::vector<unsigned char> b;
    PutText(b, "RIFF");
    Put32(b, 36 + data);
    PutText(b, "WAVEfmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutText(b, "data");
    Put32(b, data);
    b.resize(b.size() + data, 0);
    return b;
}

inline void OggPage(std::vector<unsigned char>& b, uint8_t type, uint64_t granule, uint32_t seq,
                    const std::vector<unsigned char>& body) {
    PutText(b, "OggS");
    b.push_back(0);
    b.push_back(type);
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, 77);  // stream serial
    Put32(b, seq);
    Put32(b, 0);  // checksum (not read)
    b.push_back(1);
    b.push_back(static_cast<unsigned char>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// The page structure of an Ogg Vorbis stream whose last page ends at `samples`.
inline std::vector<unsigned char> OggVorbis(uint64_t samples, uint32_t rate) {
    std::vector<unsigned char> id;
    id.push_back(1);
    PutText(id, "vorbis");
    Put32(id, 0);
    id.push_back(2);
    Put32(id, rate);
    id.resize(30, 0);
    std::vector<unsigned char> b;
    OggPage(b, 2, 0, 0, id);
    OggPage(b, 0, samples / 2, 1, std::vector<unsigned char>(8, 0));
    OggPage(b, 4, samples, 2, std::vector<unsigned char>(8, 0));
    return b;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// dir/assets is the asset root, dir/rendered the rendered folder, dir/home and
// dir/share the XDG data folders; all start empty.
struct NoSoundFiles {
    NoSoundFiles()
        : home("XDG_DATA_HOME", (dir / "home").string()),
          share("XDG_DATA_DIRS", (dir / "share").string()) {
        AudioClips::SetAssetRoot(dir / "assets");
        AudioClips::SetRenderedFolder(dir / "rendered");
    }
    ~NoSoundFiles() {
        AudioClips::SetAssetRoot(AudioClips::DefaultAssetRoot());
        AudioClips::SetRenderedFolder(AudioClips::DefaultRenderedFolder());
    }

    TempDir dir;
    ScopedEnv home, share;
};

}  // namespace engine::testing::sounds
