#pragma once
// PlayerPrefs: the key-value preference store (ints, floats, texts).
//
// One JSON object in one file, keyed by preference name; the JSON type of a
// value is its stored type (integer, floating point, string). The file lives
// at $XDG_DATA_HOME/<app>/preferences.json (or ~/.local/share/<app>/...);
// SetLocation overrides the whole path. It is loaded on first use and written
// only by Save (the app saves at quit), atomically (a private temp file in the
// same folder renamed over the old one) and readable by the user alone. A
// missing file is an empty store; a damaged one reads as empty with one
// warning, and the next Save writes a good file. A key holds one type: reading
// it as another type gives the caller's default. Changing the location or the
// app name, and the static reset, drop unsaved changes and read the file
// afresh on next use. Thread-safe, though only the frame loop uses it.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to its file; false (with a warning) when it could not.
    static bool Save();

    // The file to use; an empty path returns to the default location.
    static void SetLocation(const std::filesystem::path& file);
    static void SetAppName(std::string_view name);
    static std::filesystem::path Location();
};

}  // namespace engine
