/*
 * Keeps one process-wide table from sprite names to pictures and turns a name into an ordered list
 * of things to try. Registration fills one slot per picture kind; a lookup takes the exact name's
 * entry or else asks the prefix resolvers, then adds the built-in widget shape and the implicit
 * PNG path. Changes to the table or the assets folder raise a version number, which tells a cache
 * of results that it is stale. The placeholder helpers work from the name alone.
 */
#include "engine/render/PictureMap.hpp"

#include <filesystem>
#include <map>
#include <system_error>

namespace engine {
namespace {

// One slot per kind, so registering an emoji for a name leaves its file and shape in place.
struct Entry {
    std::optional<PictureMap::File> file;
    std::optional<PictureMap::Emoji> emoji;
    std::optional<PictureMap::Shape> shape;
};

struct MapState {
    std::map<std::string, Entry, std::less<>> names;
    std::vector<std::pair<std::string, PictureMap::Resolver>> prefixes;  // longest first
    std::string assetsOverride;
    uint64_t version = 1;
};

MapState& State() {
    static MapState state;
    return state;
}

void Put(Entry& entry, const PictureMap::Picture& picture) {
    std::visit(
        [&](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, PictureMap::File>) entry.file = p;
            if constexpr (std::is_same_v<T, PictureMap::Emoji>) entry.emoji = p;
            if constexpr (std::is_same_v<T, PictureMap::Shape>) entry.shape = p;
        },
        picture);
}

// Reads Linux's /proc link; on failure the empty result makes the caller's path a plain relative
// "assets".
std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The sprites the engine's own widget factories name, so a bare widget draws
// as a widget; a registration of the same name replaces them.
PictureMap::Shape MakeShape(PictureMap::ShapeKind kind, Color color, float radius) {
    PictureMap::Shape shape;
    shape.kind = kind;
    shape.color = color;
    shape.cornerRadius = radius;
    return shape;
}

const std::map<std::string, PictureMap::Shape, std::less<>>& WidgetDefaults() {
    using K = PictureMap::ShapeKind;
    static const std::map<std::string, PictureMap::Shape, std::less<>> defaults{
        {"button", MakeShape(K::Button, Color::White(), 14)},
        {"input_field", MakeShape(K::RoundedPanel, Color::White(), 8)},
        {"slider_background", MakeShape(K::Bar, Color::White(), 0)},
        {"slider_fill", MakeShape(K::Bar, Color::Rgb(80, 160, 240), 0)},
        {"slider_handle", MakeShape(K::Circle, Color::White(), 0)},
    };
    return defaults;
}

// 32-bit FNV-1a: the product wraps around, and the bytes are taken unsigned so that UTF-8 bytes
// above 127 are not sign-extended.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (unsigned char ch : text) hash = (hash ^ ch) * 16777619u;
    return hash;
}

}  // namespace

void PictureMap::Register(std::string spriteName, Picture picture) {
    auto& s = State();
    Put(s.names[std::move(spriteName)], picture);
    ++s.version;
}

void PictureMap::RegisterPrefix(std::string prefix, Resolver resolver) {
    auto& s = State();
    std::erase_if(s.prefixes, [&](const auto& p) { return p.first == prefix; });
    auto at = s.prefixes.begin();
    while (at != s.prefixes.end() && at->first.size() >= prefix.size()) ++at;
    // Lands behind prefixes of the same or greater length: with lengths 15 and 9 present, one of
    // 12 goes between them.
    s.prefixes.insert(at, {std::move(prefix), std::move(resolver)});
    ++s.version;
}

void PictureMap::Clear() {
    auto& s = State();
    s.names.clear();
    s.prefixes.clear();
    s.assetsOverride.clear();
    // Raised, not set back to 1, or a cache filled at version 1 would look current.
    ++s.version;
}

std::vector<PictureMap::Picture> PictureMap::Candidates(std::string_view spriteName) {
    std::vector<Picture> result;
    if (spriteName.empty()) return result;
    auto& s = State();
    Entry entry;
    if (auto it = s.names.find(spriteName); it != s.names.end()) {
        // An exact entry shuts out the resolvers completely, even when it holds just one kind.
        entry = it->second;
    } else {
        for (auto& [prefix, resolver] : s.prefixes) {
            if (!spriteName.starts_with(prefix)) continue;
            // The resolver sees only what follows the prefix, and nullopt passes the name on to
            // the next shorter match. It runs inside this loop, so it must not register or clear
            // prefixes.
            if (auto picture = resolver(spriteName.substr(prefix.size()))) {
                Put(entry, *picture);
                break;
            }
        }
    }
    if (!entry.shape)
        if (auto it = WidgetDefaults().find(spriteName); it != WidgetDefaults().end())
            entry.shape = it->second;
    if (entry.file) result.push_back(*entry.file);
    // Added even after a registered file, so the PNG named after the sprite is a second chance
    // when the first cannot be used.
    result.push_back(File{std::string(spriteName) + ".png"});
    if (entry.emoji) result.push_back(*entry.emoji);
    if (entry.shape) result.push_back(*entry.shape);
    return result;
}

bool PictureMap::IsMapped(std::string_view spriteName) {
    auto candidates = Candidates(spriteName);
    // More than the implicit PNG means that something is registered or built in; a registered file
    // counts without a look at the disk.
    if (candidates.size() > 1) return true;
    if (candidates.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ResolvePath(std::get<File>(candidates[0])), ec);
}

uint64_t PictureMap::Version() {
    return State().version;
}

void PictureMap::SetAssetsFolder(std::string folder) {
    State().assetsOverride = std::move(folder);
    ++State().version;
}

std::string PictureMap::AssetsFolder() {
    auto& s = State();
    if (!s.assetsOverride.empty()) return s.assetsOverride;
    // Worked out once per run, so an assets folder created later goes unnoticed.
    static const std::string fallback = [] {
        std::error_code ec;
        auto beside = std::filesystem::path(ExecutableFolder()) / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
#ifdef CASINO_ASSETS_DIR
        return std::string(CASINO_ASSETS_DIR);
#else
        return beside.string();
#endif
    }();
    return fallback;
}

std::string PictureMap::ResolvePath(const File& file) {
    std::filesystem::path path(file.path);
    if (path.is_absolute()) return path.string();
    return (std::filesystem::path(AssetsFolder()) / path).string();
}

Color PictureMap::PlaceholderColor(std::string_view spriteName) {
    // A hue from the name at fixed saturation and lightness, so neighbours differ
    // and a white label stays readable on every one of them.
    float hue = (Fnv1a(spriteName) % 360) / 60.f;
    // c is the strongest channel and x the second, before m lifts all three. A hash remainder of
    // 90 gives hue 1.5, x = 0.55 * (1 - 0.5) = 0.275 and case 1, so the colour is (0.475, 0.75,
    // 0.2).
    float c = 0.55f, x = c * (1 - std::fabs(std::fmod(hue, 2.f) - 1)), m = 0.2f;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1};
}

std::string PictureMap::PlaceholderLabel(std::string_view spriteName) {
    auto slash = spriteName.find_last_of('/');
    auto base = slash == std::string_view::npos ? spriteName : spriteName.substr(slash + 1);
    if (base.empty()) base = spriteName;
    constexpr size_t kMax = 10;
    std::string label;
    size_t count = 0;
    for (size_t i = 0; i < base.size() && count < kMax; ++count) {
        // Whole UTF-8 sequences only, so the label never ends in half a character.
        size_t len = 1;
        auto lead = static_cast<unsigned char>(base[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        label += base.substr(i, len);
        i += len;
    }
    // count is in characters and size() in bytes, so a name of exactly ten characters gets no
    // ellipsis, whatever its byte length.
    if (count == kMax && label.size() < base.size()) label += "…";
    return label;
}

}  // namespace engine
