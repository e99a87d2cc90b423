#pragma once
// PictureMap: what the renderer draws for each sprite name. Game folders fill
// it for their own sprites when they register their scenes; the renderer only
// reads it. No SDL here, so any folder may include it.
//
// A name may hold one picture of each kind; the renderer takes the first that
// works, in this order:
//   1. a PNG file: the registered File, else "<assets>/<sprite name>.png"
//   2. an Emoji glyph (Noto Color Emoji), when that font is installed
//   3. a drawn Shape
//   4. a placeholder (colour from the name, a short label), with one warning
// The sprites of the engine's widget factories ("button", "input_field",
// "slider_background", "slider_fill", "slider_handle") have shapes by default.
// A prefix resolver names many sprites at once ("Textures/Cards/" + "AS");
// exact registrations win over it, and a longer prefix over a shorter one.
// The assets folder is the override if set, else "assets" next to the
// program when that exists, else the repository's assets folder.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class PictureMap {
public:
    struct File {
        std::string path;  // relative to the assets folder, or absolute
    };
    struct Emoji {
        std::string glyph;  // UTF-8, one emoji (may be several code points)
    };
    enum class ShapeKind { RoundedPanel, Button, Bar, CardFace, WheelSector, Circle };
    struct Shape {
        ShapeKind kind = ShapeKind::RoundedPanel;
        Color color = Color::White();  // multiplied by the Image's colour
        float cornerRadius = 12;       // canvas units; Bar ignores it (half the height)
        // CardFace: rank ("A", "10", "K") and suit ("hearts", "H", or "♥"; likewise
        // diamonds, clubs, spades). An empty rank draws the card's back.
        std::string rank{};
        std::string suit{};
        // WheelSector: degrees counter-clockwise from 12 o'clock, drawn inside the
        // circle inscribed in the rect; innerRadius is a fraction of the radius.
        float startDegrees = 0;
        float sweepDegrees = 45;
        float innerRadius = 0;
        std::string label{};  // drawn on the shape (buttons, sectors), optional
    };
    using Picture = std::variant<File, Emoji, Shape>;
    using Resolver = std::function<std::optional<Picture>(std::string_view rest)>;

    static void Register(std::string spriteName, Picture picture);
    static void RegisterPrefix(std::string prefix, Resolver resolver);
    static void Clear();

    // The registered pictures of a name in lookup order (file, emoji, shape), the
    // implicit "<name>.png" file first when no File is registered. Never empty
    // for a non-empty name; the renderer falls through to the placeholder.
    static std::vector<Picture> Candidates(std::string_view spriteName);
    static bool IsMapped(std::string_view spriteName);

    // Bumped on every change, so a cache of resolved names knows to start over.
    static uint64_t Version();

    static void SetAssetsFolder(std::string folder);  // empty: the default
    static std::string AssetsFolder();
    static std::string ResolvePath(const File& file);  // absolute path of a File

    // A readable stand-in for a name with no picture: a colour derived from the
    // name (the same every run) and a label of a few characters.
    static Color PlaceholderColor(std::string_view spriteName);
    static std::string PlaceholderLabel(std::string_view spriteName);
};

}  // namespace engine
