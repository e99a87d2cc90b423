/*
 * Turns a small text map into a table from clip name to theme sound and gain, then looks for the
 * sound's file on disk. Load reads the file and hands its text to Parse, which returns a complete
 * theme or nothing. SoundFor answers from the parsed table alone. Find touches the disk and takes
 * the theme's sound name, so a caller goes from clip to Sound and then from Sound::name to a path.
 */
#include "engine/audio/SoundTheme.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty entries are dropped, so "/a::/b" gives two folders.
std::vector<std::filesystem::path> SplitFolders(const std::string& list) {
    std::vector<std::filesystem::path> folders;
    std::stringstream in(list);
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty()) folders.emplace_back(folder);
    return folders;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<SoundTheme> SoundTheme::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::optional<SoundTheme> SoundTheme::Parse(std::string_view text, std::string* error) {
    SoundTheme theme;
    std::stringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // The cut falls at the first "#" wherever it stands, even inside a word.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::stringstream words(line);
        std::string clip, sound, extra;
        if (!(words >> clip)) continue;
        Sound entry;
        bool ok = static_cast<bool>(words >> sound);
        // The gain is optional. Running out of words leaves the stream at its end and the gain
        // goes back to 1, as in "click complete"; "click complete loud" stops before the end and
        // is a bad line.
        if (ok && clip != "theme" && !(words >> entry.gain)) {
            entry.gain = 1;
            ok = words.eof();
        }
        ok = ok && !(words >> extra) && entry.gain >= 0 && entry.gain <= 1;
        if (!ok) {
            if (error)
                *error = "line " + std::to_string(lineNumber) +
                         " is not '<clip> <theme sound> [gain 0..1]'";
            return std::nullopt;
        }
        if (clip == "theme") {
            theme.name_ = sound;
        } else {
            entry.name = sound;
            // A later line for the same clip replaces the earlier one.
            theme.sounds_[clip] = entry;
        }
    }
    return theme;
}

std::vector<std::filesystem::path> SoundTheme::DataFolders() {
    std::vector<std::filesystem::path> folders;
    if (auto home = Env("XDG_DATA_HOME"); !home.empty())
        folders.emplace_back(home);
    else if (auto user = Env("HOME"); !user.empty())
        folders.push_back(std::filesystem::path(user) / ".local/share");
    auto system = Env("XDG_DATA_DIRS");
    for (auto& folder : SplitFolders(system.empty() ? "/usr/local/share:/usr/share" : system))
        folders.push_back(std::move(folder));
    return folders;
}

const SoundTheme::Sound* SoundTheme::SoundFor(std::string_view clip) const {
    auto it = sounds_.find(clip);
    return it == sounds_.end() ? nullptr : &it->second;
}

std::filesystem::path SoundTheme::Folder() const {
    for (auto& data : DataFolders()) {
        auto folder = data / "sounds" / name_;
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

std::filesystem::path SoundTheme::Find(std::string_view sound) const {
    for (auto& data : DataFolders()) {
        auto folder = data / "sounds" / name_;
        // The subfolder outranks the extension: a .wav in stereo wins over an .oga directly in the
        // theme folder. An earlier data folder outranks both.
        for (const char* sub : {"stereo", "."}) {
            for (const char* extension : {".oga", ".ogg", ".wav"}) {
                auto file = folder / sub / (std::string(sound) + extension);
                if (IsFile(file)) return file.lexically_normal();
            }
        }
    }
    return {};
}

}  // namespace engine
