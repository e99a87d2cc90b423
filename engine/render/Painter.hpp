#pragma once
// Painter: the drawing primitives of the renderer (internal to engine_render:
// this header includes SDL, so nothing outside engine/render includes it).
//
// Everything is drawn as triangles through SDL_RenderGeometry onto a Quad, the
// pixel placement of a local rectangle (rotation and scale included), so a
// rotated wheel, a scaled coin and a filled bar take the same path. SDL's
// software renderer samples textured triangles pixel by pixel, many times
// slower than a copy, so there a picture or an unturned text line is copied
// instead: a picture from a copy scaled once to its pixel size (kept in an
// LRU) or, for a turned quad, sampled onto its bounding box each time, a
// text line as it was rendered at its pixel size. The
// painter owns the texture caches: PNG files and emoji glyphs per name, text
// lines per (string, pixel size, style) with an LRU bound, fonts per (pixel
// size, style), laid-out text blocks with an LRU bound. Text is rendered white
// and coloured by the vertex colour, so one texture serves every colour;
// colour emoji in a text keep their colours on a second texture. Characters
// the UI font lacks come from the fallback fonts (FontChain). Texts lose their
// control and direction-override characters before layout; a best-fit text
// that does not fit even at its minimum size is cut with "…" (a one-line text
// at its width, a wrapped one after its last whole line).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/FontChain.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine::render {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    using Release = std::function<void(Value&)>;
    explicit LruCache(size_t capacity, Release release = {})
        : capacity_(capacity), release_(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }
    Value& Put(const Key& key, Value value) {
        if (auto* old = Find(key)) {
            if (release_) release_(*old);
            *old = std::move(value);
            return *old;
        }
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            auto& last = order_.back();
            if (release_) release_(last.second);
            index_.erase(last.first);
            order_.pop_back();
        }
        return order_.front().second;
    }
    void Clear() {
        if (release_)
            for (auto& entry : order_) release_(entry.second);
        order_.clear();
        index_.clear();
    }
    size_t size() const { return order_.size(); }

private:
    size_t capacity_;
    Release release_;
    std::list<std::pair<Key, Value>> order_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

// A local rectangle placed on the target: local (x, y) in units from the
// rectangle's lower-left corner maps to origin + ex * x + ey * y in pixels
// (window rows, y down).
struct Quad {
    SDL_FPoint origin{};
    SDL_FPoint ex{};
    SDL_FPoint ey{};
    float width = 0, height = 0;  // local units

    SDL_FPoint At(float x, float y) const {
        return {origin.x + ex.x * x + ey.x * y, origin.y + ex.y * x + ey.y * y};
    }
    SDL_FPoint AtUnit(float u, float v) const { return At(u * width, v * height); }
    float PixelsPerUnitX() const;
    float PixelsPerUnitY() const;
    // The part [x0, x1] x [y0, y1] of this rectangle (local units) as a Quad.
    Quad Sub(float x0, float y0, float x1, float y1) const;
    // From four corners in pixels (bottom-left, top-left, top-right, bottom-right).
    static Quad FromCorners(SDL_FPoint bl, SDL_FPoint tl, SDL_FPoint br, float width, float height);
};

struct FillSpec {
    bool filled = false;
    FillMethod method = FillMethod::Horizontal;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
};

struct TextStyle {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1;
};

// The target pixels a drawing step may change (empty: none). whole: the step
// draws a picture or text from a texture, which SDL's software renderer may
// sample differently where a clip cuts it (its scaled copies do), so a partial
// repaint paints it whole (within its own mask) or not at all.
struct Extent {
    SDL_Rect rect{};
    bool whole = false;
};

struct PainterConfig {
    std::string fontPath;
    std::string emojiFontPath;
    std::vector<std::string> fallbackFontPaths;  // after the emoji font, in order
    size_t textCacheEntries = 512;
};

class Painter {
public:
    Painter(SDL_Renderer* renderer, PainterConfig config);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A sprite (by name, through the picture map) or, for an empty name, a
    // plain rectangle, tinted by colour (alpha included).
    void Picture(const Quad& quad, const std::string& sprite, Color color, const FillSpec& fill,
                 bool preserveAspect);
    void TextBlock(const Quad& quad, const std::string& text, const TextStyle& style, Color color);
    // Where Picture and TextBlock with the same arguments draw.
    Extent PictureExtent(const Quad& quad, const std::string& sprite, Color color);
    Extent TextExtent(const Quad& quad, const std::string& text, const TextStyle& style,
                      Color color);

    // Number of cached text lines (for tests of the LRU bound).
    size_t CachedTextLines() const { return lines_.size(); }
    // The lines TextBlock would draw for text in a widthPx x heightPx box,
    // sizes in pixels (for tests of layout and cutting).
    std::vector<std::string> LaidOutLines(const std::string& text, const TextStyle& style,
                                          float widthPx, float heightPx);
    FontChain& fonts() { return chain_; }

private:
    struct Vertex {
        float x, y;  // local units
        float u, v;  // texture coordinates, 0..1
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void Fan(const std::vector<Vertex>& ring, Vertex centre);
        void Polygon(const std::vector<Vertex>& convex);
    };
    struct Resolved {
        enum class Kind { Texture, Shape, Placeholder } kind = Kind::Placeholder;
        SDL_Texture* texture = nullptr;  // owned by the file or glyph cache
        bool isEmoji = false;
        PictureMap::Shape shape;
    };
    // A line's glyphs, white (tinted when drawn), and its colour emoji, if any,
    // on a second texture of the same size that keeps its own colours.
    struct Line {
        SDL_Texture* texture = nullptr;
        SDL_Texture* colour = nullptr;
        int width = 0, height = 0;
    };
    struct Layout {
        int pixelSize = 0;
        int lineSkip = 0;
        std::vector<std::string> lines;
        std::vector<int> widths;
    };

    // A text line where TextBlock puts it: local rectangle (x, y, w, h) on q,
    // or, for a plain copy, the pixel rectangle at.
    struct PlacedLine {
        const Line* line = nullptr;
        Quad q;
        float x = 0, y = 0, w = 0, h = 0;
        bool copy = false;
        SDL_Rect at{};
    };
    // Calls visit(const PlacedLine&) for each line of a text block, in order,
    // each while its line is still in the cache.
    template <class Visit>
    void PlaceLines(const Quad& quad, const std::string& text, const TextStyle& style,
                    Visit&& visit);

    void Draw(const Quad& quad, const Mesh& mesh, SDL_Color color, SDL_Texture* texture);
    // The whole texture at pixel rectangle at, modulated by color.
    void Copy(SDL_Texture* texture, const SDL_Rect& at, SDL_Color color);
    const Resolved& Resolve(const std::string& sprite);
    SDL_Texture* FileTexture(const std::string& path);
    SDL_Texture* EmojiTexture(const std::string& glyph);
    TTF_Font* Font(int pixelSize, FontStyle style);
    // The chain's font number index at a size (the emoji font has one size).
    TTF_Font* ChainFont(int index, int pixelSize, FontStyle style);
    std::vector<FontChain::Run> Runs(const std::string& text);
    int Measure(const std::string& text, int pixelSize, FontStyle style);
    // The longest start of text that, with "…" after it, is at most widthPx wide.
    std::string Ellipsize(const std::string& text, int pixelSize, FontStyle style, float widthPx);
    const Line* RenderLine(const std::string& text, int pixelSize, FontStyle style);
    const Layout& LayOut(const std::string& text, const TextStyle& style, float widthPx,
                         float heightPx);
    std::vector<std::string> Wrap(int pixelSize, FontStyle style, const std::string& text,
                                  int widthPx, bool wrap);

    void DrawTexture(const Quad& quad, SDL_Texture* texture, Color color, const FillSpec& fill,
                     bool preserveAspect);
    // The whole of texture scaled to the pixel rectangle quad covers, as a
    // copy, when the renderer is the software one and the quad unturned and
    // unflipped; false (nothing drawn) otherwise.
    bool CopyScaled(const Quad& quad, SDL_Texture* texture, SDL_Color color);
    // The same for any other quad: the picture sampled onto the quad's
    // bounding box, then copied.
    bool CopyTurned(const Quad& quad, SDL_Texture* texture, SDL_Color color);
    // A picture's texture at w x h pixels (cached), or itself at its own size.
    SDL_Texture* Scaled(SDL_Texture* texture, int w, int h);
    // Its pixels at w x h (cached), for sampling a turned copy.
    const SDL_Surface* ScaledPixels(SDL_Texture* texture, int w, int h);
    // A texture made from surface (kept, software renderer only, as the
    // source of scaled copies); nullptr when SDL cannot make one.
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    void DrawRect(const Quad& quad, Color color, const FillSpec& fill);
    // The part [x0, x1] x [y0, y1] (local units) as a plain fill, when the
    // colour is opaque, the quad unturned and the renderer SDL's software one
    // (which blends even opaque triangles, many times slower than a fill);
    // false (nothing drawn) otherwise.
    bool FillOpaque(const Quad& quad, float x0, float y0, float x1, float y1, SDL_Color color);
    void DrawShape(const Quad& quad, const PictureMap::Shape& shape, Color color,
                   const FillSpec& fill);
    void DrawRounded(const Quad& quad, float radiusUnits, Color color);
    void DrawEllipse(const Quad& quad, Color color, const FillSpec& fill);
    void DrawSector(const Quad& quad, const PictureMap::Shape& shape, Color color);
    void DrawCard(const Quad& quad, const PictureMap::Shape& shape, Color color);
    void DrawPlaceholder(const Quad& quad, const std::string& sprite, Color color);
    // A single line centred at (cx, cy) local units, its height lineUnits,
    // turned by degrees counter-clockwise.
    void DrawLabel(const Quad& quad, const std::string& text, float cx, float cy, float heightUnits,
                   float maxWidthUnits, Color color, float degrees = 0,
                   FontStyle style = FontStyle::Bold);

    SDL_Renderer* renderer_;
    PainterConfig config_;
    bool software_ = false;
    uint64_t mapVersion_ = 0;
    std::unordered_map<std::string, Resolved> resolved_;
    std::unordered_map<std::string, SDL_Texture*> files_;     // nullptr: failed
    std::unordered_map<std::string, SDL_Texture*> glyphs_;    // nullptr: failed
    std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;  // pictures' pixels, ARGB8888
    LruCache<std::string, SDL_Texture*> scaled_;              // by source and pixel size
    LruCache<std::string, SDL_Surface*> scaledPixels_;        // the same, for turned copies
    TTF_Font* emojiFont_ = nullptr;
    bool emojiFontTried_ = false;
    bool fontMissingWarned_ = false;
    std::set<std::string, std::less<>> warned_;
    LruCache<std::string, TTF_Font*> fonts_;
    LruCache<std::string, Line> lines_;
    LruCache<std::string, Layout> layouts_;
    FontChain chain_;
};

// Colour (0..1 floats) to SDL's bytes.
SDL_Color ToSdl(Color color);

}  // namespace engine::render
