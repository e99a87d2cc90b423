/*
 * Keeps a process-wide map of named int, float and string values in memory and stores it as one
 * JSON object on disk. The first access that needs the values reads the file; setters and
 * deletions then change only the map, and nothing reaches the disk until Save writes the whole map
 * out. One mutex guards the shared store: the public methods and the Get and Set helpers take it,
 * while the loading, path and writing helpers expect it to be held already. Changing the location
 * or app name drops the map, so unsaved changes are lost and the next access reads from the new
 * path.
 */
#include "engine/store/PlayerPrefs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values;
    // True once a read was attempted, even a failed one, or after DeleteAll; it does not mean that
    // a file exists.
    bool loaded = false;
    std::filesystem::path location;
    std::string appName;
};

// A function-local static is built on first use, so the store is ready even for code that runs
// during static initialisation.
Store& State() {
    static Store store;
    return store;
}

// Drops the values, unsaved ones included, but keeps location and appName, so the next access
// reloads from the same path.
const StaticReset resetStore{[] {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    store.values.clear();
    store.loaded = false;
}};

std::string DefaultAppName() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "engine";
}

// An explicit location wins. Otherwise, with HOME=/home/u, no XDG_DATA_HOME and app name "demo",
// the result is /home/u/.local/share/demo/preferences.json. A relative XDG_DATA_HOME is ignored.
std::filesystem::path ResolveLocation(const Store& store) {
    if (!store.location.empty()) return store.location;
    std::string app = store.appName.empty() ? DefaultAppName() : store.appName;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / app / "preferences.json";
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Returns nullopt for what the store cannot hold: null, booleans, arrays, objects and numbers out
// of range.
std::optional<Value> ReadValue(const nlohmann::ordered_json& j) {
    // Must come before the is_number_integer test, which is also true for unsigned numbers.
    // 3000000000 is above the int maximum of 2147483647 and is rejected here instead of being
    // narrowed.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return Value(static_cast<int>(v));
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return Value(static_cast<int>(v));
    }
    if (j.is_number_float()) {
        // A float the store cannot hold would read as infinity and save as null.
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            return std::nullopt;
        return Value(static_cast<float>(v));
    }
    if (j.is_string()) return Value(j.get<std::string>());
    return std::nullopt;
}

void Load(Store& store) {
    if (store.loaded) return;
    // Set before reading, so a missing or damaged file is tried and warned about once, not on each
    // access.
    store.loaded = true;
    store.values.clear();
    auto path = ResolveLocation(store);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // A missing file is the normal first run and stays silent; only one that exists but cannot
        // be opened is reported.
        if (std::filesystem::exists(path, ec))
            Log::Warning("Preferences could not be read from " + path.string() +
                         "; starting with empty preferences");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto root = json::detail::ParseText(text.str(), &error);
    if (!root || !root->is_object()) {
        if (root) error = std::string("not a JSON object but ") + root->type_name();
        Log::Warning("Preference file " + path.string() + " is damaged (" + error +
                     "); starting with empty preferences");
        return;
    }
    int skipped = 0;
    for (auto& [key, j] : root->items()) {
        if (auto value = ReadValue(j))
            store.values[key] = std::move(*value);
        else
            ++skipped;
    }
    if (skipped > 0)
        Log::Warning("Preference file " + path.string() + ": " + std::to_string(skipped) +
                     " value(s) of an unsupported type ignored");
}

// The JSON number form carries the type: a float 1 is written as 1.0 and loads as a float again,
// while an int 1 is written as 1.
std::string Serialize(const Store& store) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    for (auto& [key, value] : store.values) {
        const std::string& name = key;  // a lambda may not capture a structured binding (C++20)
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    root[name] = static_cast<double>(v);
                else
                    root[name] = v;
            },
            value);
    }
    // The replace handler swaps invalid UTF-8 in a string for the replacement character; the
    // default handler would throw.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked: if 60 of 100 go out, the next round sends the
        // remaining 40 from offset 60.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes to a temp file next to the target and renames it over, so a crash
// mid-save leaves either the old file or the new one, never a torn one.
bool WriteAtomically(const std::filesystem::path& path, const std::string& data) {
    auto folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                Log::Warning("Preferences could not be saved: cannot create " + folder.string() +
                             ": " + ec.message());
                return false;
            }
            // Reached only for a folder just created, so the permissions of an existing folder
            // stay as they are.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
    }
    std::string temp = path.string() + ".XXXXXX";
    // mkstemp replaces the XXXXXX inside temp, so temp holds the real file name for the later
    // rename and unlink.
    int fd = ::mkstemp(temp.data());  // created 0600
    if (fd < 0) {
        Log::Warning("Preferences could not be saved to " + path.string() + ": " + ErrnoText());
        return false;
    }
    // The data is synced before the rename, so the new name cannot appear on disk ahead of its
    // contents.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    // Taken now because the close below may overwrite errno.
    std::string reason = ok ? "" : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warning("Preferences could not be saved to " + path.string() + ": " + reason);
        return false;
    }
    // Syncing the folder makes the rename itself durable. This is best effort: a failure here does
    // not change the result.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    Load(store);
    auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    // No conversion between types: a value stored with SetInt and read with GetFloat gives the
    // default.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

// An existing key takes the type of the new value, whatever it held before.
void Set(std::string_view key, Value value) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    Load(store);
    auto it = store.values.find(key);
    if (it == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    Load(store);
    return store.values.find(key) != store.values.end();
}

// An unknown key is ignored; the file keeps the entry until Save.
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    Load(store);
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    // Marks the store as loaded without reading, otherwise the next access would bring the old
    // values back from the file.
    store.loaded = true;
    store.values.clear();
}

bool PlayerPrefs::Save() {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    // Without this, a Save before any other access would replace the existing file with an empty
    // object.
    Load(store);
    return WriteAtomically(ResolveLocation(store), Serialize(store));
}

void PlayerPrefs::SetLocation(const std::filesystem::path& file) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    store.location = file;
    store.values.clear();
    store.loaded = false;
}

void PlayerPrefs::SetAppName(std::string_view name) {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    store.appName = name;
    store.values.clear();
    store.loaded = false;
}

// Only computes the path; it neither loads the values nor checks that the file exists.
std::filesystem::path PlayerPrefs::Location() {
    auto& store = State();
    std::lock_guard lock(store.mutex);
    return ResolveLocation(store);
}

}  // namespace engine
