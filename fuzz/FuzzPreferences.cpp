// The preference file as the program reads it at start: any bytes in the file
// read as a store (an empty one when damaged), whose values read as every type,
// and which saves to a file that reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/PlayerPrefs.hpp"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("casino-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PlayerPrefs;
    auto file = Folder() / "preferences.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    PlayerPrefs::SetLocation(file);
    std::string before;
    for (const char* key : {"Player_id", "Coins", "Music", "", "x"}) {
        before += std::to_string(PlayerPrefs::GetInt(key, -7)) + "/" +
                  std::to_string(PlayerPrefs::GetFloat(key, -7.f)) + "/" +
                  PlayerPrefs::GetString(key, "-") + "/" + (PlayerPrefs::HasKey(key) ? "y" : "n");
    }
    if (!PlayerPrefs::Save()) return 0;
    PlayerPrefs::SetLocation(file);
    std::string after;
    for (const char* key : {"Player_id", "Coins", "Music", "", "x"}) {
        after += std::to_string(PlayerPrefs::GetInt(key, -7)) + "/" +
                 std::to_string(PlayerPrefs::GetFloat(key, -7.f)) + "/" +
                 PlayerPrefs::GetString(key, "-") + "/" + (PlayerPrefs::HasKey(key) ? "y" : "n");
    }
    if (before != after) std::abort();
    return 0;
}
