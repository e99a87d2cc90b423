#pragma once
// SoundTheme: which sound of an installed desktop sound theme (the
// freedesktop.org layout: <data folder>/sounds/<theme>/stereo/<sound>.oga)
// plays for a clip name, and where that sound's file is.
//
// The map is a text file, one clip a line: "<clip> <theme sound> [gain]",
// with "theme <name>" naming the theme and "#" starting a comment. Gain (0..1)
// evens out the loudness of the theme's files; it never raises a sound.
// Data folders follow the XDG base directories: $XDG_DATA_HOME (default
// ~/.local/share), then $XDG_DATA_DIRS (default /usr/local/share:/usr/share),
// read at each lookup. A theme is plain data: it owns nothing and plays nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundTheme {
public:
    struct Sound {
        std::string name;  // the theme's sound name, e.g. "complete"
        float gain = 1;
    };

    // nullopt (and the reason in `error`) when the file cannot be read or has a bad line.
    static std::optional<SoundTheme> Load(const std::filesystem::path& file,
                                          std::string* error = nullptr);
    static std::optional<SoundTheme> Parse(std::string_view text, std::string* error = nullptr);

    static std::vector<std::filesystem::path> DataFolders();

    const std::string& name() const { return name_; }
    const std::map<std::string, Sound, std::less<>>& sounds() const { return sounds_; }
    const Sound* SoundFor(std::string_view clip) const;

    // The theme's own folder in the first data folder that has it, or empty.
    std::filesystem::path Folder() const;
    // The file of a theme sound, or empty when the theme lacks it.
    std::filesystem::path Find(std::string_view sound) const;

private:
    std::string name_ = "freedesktop";
    std::map<std::string, Sound, std::less<>> sounds_;
};

}  // namespace engine
