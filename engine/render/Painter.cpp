/*
 * Paints pictures and texts on an SDL renderer, with all geometry given in a quad's own units, y
 * upwards, and mapped to pixels by Quad::At. Picture resolves a sprite name to a texture, a shape
 * or a placeholder, and shapes become triangle meshes that Draw submits. Texts go through
 * Printable, LayOut and RenderLine, and PlaceLines hands the positioned lines either to the
 * painting or to the extent code, so both agree. On a software renderer, plain copies and fills
 * replace triangles where they can, and a false result from those helpers sends the caller back to
 * triangles. Fonts, rendered lines, layouts and scaled pictures are kept in bounded caches that
 * own what they hold.
 */
#include "engine/render/Painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kEmojiPixelSize = FontChain::kEmojiPixelSize;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …
constexpr int kEmojiFont = 1;  // the chain: UI font, emoji, then the other fallbacks

// The emoji path goes in second even when it is empty, because kEmojiFont relies on index 1.
std::vector<std::string> ChainPaths(const PainterConfig& config) {
    std::vector<std::string> paths{config.fontPath, config.emojiFontPath};
    paths.insert(paths.end(), config.fallbackFontPaths.begin(), config.fallbackFontPaths.end());
    return paths;
}

// A failed query counts as not software, which leaves the triangle paths in use.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Every byte of a multi-byte UTF-8 character is 0x80 or more, so a byte test is enough. Runs uses
// it to skip the font chain for plain text.
bool Ascii(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}
constexpr size_t kFontCacheEntries = 48;
constexpr size_t kLayoutCacheEntries = 512;
// Scaled pictures: a screen's pictures at their sizes, and a pulsing one's
// sizes; larger ones are drawn as triangles, which bounds the memory.
constexpr size_t kScaledCacheEntries = 128;
// The limit is on the product, so 512 x 128 still passes while 257 x 256 does not.
constexpr long kMaxScaledPixels = 256 * 256;
constexpr int kMaxPixelSize = 512;

float Length(SDL_FPoint p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Decodes by the lead byte's range without validating. For "♥", bytes E2 99 A5, it gives 0x2000 +
// 0x640 + 0x25 = 0x2665. Bytes past the end read as 0, so a cut-off sequence does not read outside
// the string, and empty text gives 0.
uint32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    unsigned lead = b(0);
    if (lead < 0x80) return lead;
    if (lead >= 0xF0)
        return ((lead & 7u) << 18) | ((b(1) & 63u) << 12) | ((b(2) & 63u) << 6) | (b(3) & 63u);
    if (lead >= 0xE0) return ((lead & 15u) << 12) | ((b(1) & 63u) << 6) | (b(2) & 63u);
    return ((lead & 31u) << 6) | (b(1) & 63u);
}

// A stray continuation byte counts as one byte long, so a scan that steps by this result moves
// forward on malformed text too.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Text that matches no known spelling comes back unchanged with its case kept, which also lets a
// suit given as a symbol pass through.
std::string SuitSymbol(const std::string& suit) {
    std::string s;
    for (char ch : suit) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (s == "hearts" || s == "heart" || s == "h") return "♥";
    if (s == "diamonds" || s == "diamond" || s == "d") return "♦";
    if (s == "clubs" || s == "club" || s == "c") return "♣";
    if (s == "spades" || s == "spade" || s == "s") return "♠";
    return suit;
}

// Expects the result of SuitSymbol: the word "hearts" itself would not count as red.
bool IsRedSuit(const std::string& symbol) {
    return symbol == "♥" || symbol == "♦";
}

// Points where rays from centre (unit square coordinates) leave the square.
SDL_FPoint RayToSquare(float cx, float cy, float degrees) {
    // Takes the nearest crossing with the square's four sides. From (0.5, 0.5) at 0 degrees only
    // the right side qualifies, with t = 0.5, giving (1, 0.5).
    float a = degrees * kPi / 180.f;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    auto consider = [&](float candidate) {
        // A centre may lie on a side, as Radial90 and Radial180 have it; the distance to that side
        // is about 0 and must not win over the far side.
        if (candidate > 1e-6f && candidate < t) t = candidate;
    };
    // Directions nearly parallel to a side are skipped, which avoids dividing by a cosine or sine
    // that is only rounding noise.
    if (dx > 1e-6f) consider((1 - cx) / dx);
    if (dx < -1e-6f) consider(-cx / dx);
    if (dy > 1e-6f) consider((1 - cy) / dy);
    if (dy < -1e-6f) consider(-cy / dy);
    // No side was hit, so the ray stays at its centre; the clamp below then only removes rounding
    // beyond the square.
    if (t > 1e8f) t = 0;
    return {std::clamp(cx + dx * t, 0.f, 1.f), std::clamp(cy + dy * t, 0.f, 1.f)};
}

// The centre is in unit square coordinates. Angles count from the positive x axis towards the
// positive y axis, and sweep is relative to start.
struct RadialFill {
    float cx, cy, start, sweep;  // degrees, signed: negative is clockwise
};

RadialFill Radial(const FillSpec& fill) {
    // Wraps negative origins as well: -1 becomes (-1 + 4) % 4 = 3, so the tables below are indexed
    // with 0 to 3.
    int o = ((fill.origin % 4) + 4) % 4;
    float dir = fill.clockwise ? -1.f : 1.f;
    float amount = Clamp01(fill.amount);
    switch (fill.method) {
        // The centre is a corner and base points along the diagonal into the square; the sweep
        // starts 45 degrees before it. For origin 0 that is 45 - 45 = 0 with sweep +90 when
        // counter-clockwise, and 45 + 45 = 90 with sweep -90 when clockwise.
        case FillMethod::Radial90: {
            static constexpr float cx[] = {0, 0, 1, 1}, cy[] = {0, 1, 1, 0};
            static constexpr float base[] = {45, -45, -135, 135};
            return {cx[o], cy[o], base[o] - dir * 45.f, dir * 90.f * amount};
        }
        // The centre is the middle of a side and base points straight into the square, so the
        // start lies along that side. Origin 0, counter-clockwise: 90 - 90 = 0, sweeping up to
        // 180.
        case FillMethod::Radial180: {
            static constexpr float cx[] = {0.5f, 0, 0.5f, 1}, cy[] = {0, 0.5f, 1, 0.5f};
            static constexpr float base[] = {90, 0, -90, 180};
            return {cx[o], cy[o], base[o] - dir * 90.f, dir * 180.f * amount};
        }
        // The start does not depend on the direction here, since a full turn begins and ends at
        // the same ray. Origin 0 starts at the bottom, -90 degrees.
        default: {
            static constexpr float start[] = {-90, 0, 90, 180};
            return {0.5f, 0.5f, start[o], dir * 360.f * amount};
        }
    }
}

// Angles of a radial fill: start, every square corner inside the sweep, end,
// and steps of at most maxStep so a circle drawn along them looks round.
std::vector<float> SweepAngles(const RadialFill& r, float maxStep, bool corners) {
    // Works with unsigned distances from the start, so clockwise and counter-clockwise share the
    // code; the sign returns when the angles are built.
    float total = std::fabs(r.sweep), dir = r.sweep < 0 ? -1.f : 1.f;
    std::vector<float> offsets{0, total};
    // A sweep of 200 with steps of at most 90 gives 3 parts, so inner points are added at 66.7 and
    // 133.3. A zero sweep yields the start angle twice.
    int steps = static_cast<int>(std::ceil(total / maxStep));
    for (int i = 1; i < steps; ++i) offsets.push_back(total * i / steps);
    if (corners) {
        // Without the corners, the straight edge between two neighbouring rays would cut them off
        // a filled rectangle.
        static constexpr float kx[] = {0, 1, 1, 0}, ky[] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            float dx = kx[k] - r.cx, dy = ky[k] - r.cy;
            // This corner is the centre itself, as in Radial90, and has no direction.
            if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
            float a = std::atan2(dy, dx) * 180.f / kPi;
            // The distance from the start in the sweep's direction, brought into 0 to 360; adding
            // 720 keeps fmod's argument positive for the starts Radial gives. With start -90
            // counter-clockwise, the corner at 45 degrees lies at 135 and is added only if the
            // sweep goes further than that.
            float off = std::fmod(dir * (a - r.start) + 720.f, 360.f);
            if (off > 0 && off < total) offsets.push_back(off);
        }
    }
    // The corners were appended out of order, and a fan needs its ring in sweep order.
    std::sort(offsets.begin(), offsets.end());
    std::vector<float> angles;
    for (float off : offsets) angles.push_back(r.start + dir * off);
    return angles;
}

}  // namespace

SDL_Color ToSdl(Color c) {
    // Clamping comes first so that a value above 1 saturates instead of wrapping in the byte. A
    // value of 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// ---- Quad ----

float Quad::PixelsPerUnitX() const {
    // The length of the axis, not its x part, so a turned quad reports the same scale as an
    // upright one.
    return Length(ex);
}
float Quad::PixelsPerUnitY() const {
    return Length(ey);
}

// The axes are kept, so the part turns and scales with its parent and its units stay the same
// size. Reversed bounds give a negative size, which DrawRounded rejects.
Quad Quad::Sub(float x0, float y0, float x1, float y1) const {
    Quad q = *this;
    q.origin = At(x0, y0);
    q.width = x1 - x0;
    q.height = y1 - y0;
    return q;
}

// Corners are in pixels, sizes in units. With bl (10, 110), tl (10, 10), br (210, 110), width 100
// and height 50, ex is (2, 0) and ey is (0, -2): the negative y turns units that go up into pixels
// that go down. A size of 0 leaves its axis at the default instead of dividing by it.
Quad Quad::FromCorners(SDL_FPoint bl, SDL_FPoint tl, SDL_FPoint br, float width, float height) {
    Quad q;
    q.origin = bl;
    q.width = width;
    q.height = height;
    if (width > 0) q.ex = {(br.x - bl.x) / width, (br.y - bl.y) / width};
    if (height > 0) q.ey = {(tl.x - bl.x) / height, (tl.y - bl.y) / height};
    return q;
}

// ---- Mesh ----

void Painter::Mesh::Fan(const std::vector<Vertex>& ring, Vertex centre) {
    if (ring.size() < 2) return;
    // Indices are offset by what the mesh already holds, so several fans and polygons can share
    // one mesh and one draw call.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(centre);
    vertices.insert(vertices.end(), ring.begin(), ring.end());
    // The ring is left open: n points give n - 1 triangles. A closed shape has to repeat its first
    // point at the end.
    for (int i = 0; i + 1 < static_cast<int>(ring.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + 1 + i);
        indices.push_back(base + 2 + i);
    }
}

// Triangulates from the first point, so four corners give 0-1-2 and 0-2-3. That covers the right
// area only for a convex outline given in order.
void Painter::Mesh::Polygon(const std::vector<Vertex>& convex) {
    if (convex.size() < 3) return;
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), convex.begin(), convex.end());
    for (int i = 1; i + 1 < static_cast<int>(convex.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

namespace {

// The filled part of a w x h rectangle, texture coordinates following it.
void FillMesh(float w, float h, const FillSpec& fill, std::vector<float>& ring,
              std::vector<float>& centre, bool& asFan) {
    // Results are x, y pairs in the unit square. An empty ring means there is nothing to draw, and
    // asFan tells the caller to close the ring around centre instead of treating it as a polygon.
    ring.clear();
    centre.clear();
    asFan = false;
    float a = fill.filled ? Clamp01(fill.amount) : 1.f;
    if (a <= 0) return;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // A complete radial fill is the whole rectangle, so it takes this path too and avoids a fan.
    if (!fill.filled || a >= 1 || fill.method == FillMethod::Horizontal ||
        fill.method == FillMethod::Vertical) {
        if (fill.filled && a < 1) {
            if (fill.method == FillMethod::Horizontal) {
                // Origin 1 fills from the far side. With an amount of 0.25 the visible part is
                // 0.75 to 1, otherwise 0 to 0.25.
                if (fill.origin == 1)
                    u0 = 1 - a;
                else
                    u1 = a;
            } else {
                // The same for height: v grows upwards here, so origin 1 fills down from the top.
                if (fill.origin == 1)
                    v0 = 1 - a;
                else
                    v1 = a;
            }
        }
        // Values 0, 1 and 4, 5 are opposite corners, and DrawRect relies on that order for its
        // plain fill.
        ring = {u0, v0, u1, v0, u1, v1, u0, v1};
        return;
    }
    auto radial = Radial(fill);
    asFan = true;
    centre = {radial.cx, radial.cy};
    // Steps of 90 degrees are enough because the edges between rays follow straight sides, yet
    // they keep each triangle well short of 180 degrees, where it would collapse to a line.
    for (float angle : SweepAngles(radial, 90.f, true)) {
        auto p = RayToSquare(radial.cx, radial.cy, angle);
        ring.push_back(p.x);
        ring.push_back(p.y);
    }
    (void)w;
    (void)h;
}

}  // namespace

// ---- Painter ----

Painter::Painter(SDL_Renderer* renderer, PainterConfig config)
    : renderer_(renderer),
      config_(std::move(config)),
      software_(IsSoftware(renderer)),
      fonts_(kFontCacheEntries, [](TTF_Font*& f) { TTF_CloseFont(f); }),
      lines_(std::max<size_t>(config_.textCacheEntries, 1),
             [](Line& l) {
                 SDL_DestroyTexture(l.texture);
                 if (l.colour) SDL_DestroyTexture(l.colour);
             }),
      scaled_(kScaledCacheEntries, [](SDL_Texture*& t) { SDL_DestroyTexture(t); }),
      scaledPixels_(kScaledCacheEntries, [](SDL_Surface*& s) { SDL_FreeSurface(s); }),
      layouts_(kLayoutCacheEntries),
      chain_(ChainPaths(config_), kEmojiFont) {}

// Frees the cached copies, the kept source pixels, the textures and the fonts. The renderer is not
// owned, and both it and SDL_ttf must still be running at this point.
Painter::~Painter() {
    scaled_.Clear();
    scaledPixels_.Clear();
    for (auto& [texture, surface] : sources_) SDL_FreeSurface(surface);
    lines_.Clear();
    fonts_.Clear();
    // A null entry is a remembered failure and has nothing to free.
    for (auto& [path, texture] : files_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [glyph, texture] : glyphs_)
        if (texture) SDL_DestroyTexture(texture);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

// Cached textures are shared between draws, so the tint is set for one copy and put back to white
// for the next user.
void Painter::Copy(SDL_Texture* texture, const SDL_Rect& at, SDL_Color color) {
    if (color.a == 0) return;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer_, texture, nullptr, &at);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Painter::Draw(const Quad& quad, const Mesh& mesh, SDL_Color color, SDL_Texture* texture) {
    if (mesh.indices.empty() || color.a == 0) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    // Mesh points are in quad units until here. The colour goes into each vertex, so the texture's
    // own tint is not touched.
    for (auto& v : mesh.vertices) vertices.push_back({quad.At(v.x, v.y), color, {v.u, v.v}});
    // Opaque colour blends to itself; unblended, a rasteriser need not read the target.
    bool opaque = !texture && color.a == 255;
    // Untextured geometry uses the renderer's draw blend mode, so it has to be put back to
    // blending after the call or later translucent shapes would overwrite what lies below.
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Tries the candidates in order and keeps the first that can be drawn, so a file that does not
// load falls through to the next one. If none works, the default Resolved is stored. The reference
// points into resolved_ and ends when a new picture map version clears it.
const Painter::Resolved& Painter::Resolve(const std::string& sprite) {
    // A changed map may send a name elsewhere, so all decisions are dropped. Loaded files and
    // glyphs are kept, as they are keyed by path and glyph and not by sprite name.
    if (mapVersion_ != PictureMap::Version()) {
        resolved_.clear();
        mapVersion_ = PictureMap::Version();
    }
    if (auto it = resolved_.find(sprite); it != resolved_.end()) return it->second;
    Resolved r;
    bool found = false;
    for (auto& candidate : PictureMap::Candidates(sprite)) {
        if (auto* file = std::get_if<PictureMap::File>(&candidate)) {
            if (auto* texture = FileTexture(PictureMap::ResolvePath(*file))) {
                r.kind = Resolved::Kind::Texture;
                r.texture = texture;
                found = true;
            }
        } else if (auto* emoji = std::get_if<PictureMap::Emoji>(&candidate)) {
            if (auto* texture = EmojiTexture(emoji->glyph)) {
                r.kind = Resolved::Kind::Texture;
                r.texture = texture;
                r.isEmoji = true;
                found = true;
            }
        } else if (auto* shape = std::get_if<PictureMap::Shape>(&candidate)) {
            r.kind = Resolved::Kind::Shape;
            r.shape = *shape;
            found = true;
        }
        if (found) break;
    }
    // The insert succeeds only for a new name, so each sprite is reported once, even after
    // resolved_ has been cleared.
    if (!found && warned_.insert(sprite).second)
        Log::Warning("no picture for sprite '" + sprite + "': drawing a placeholder");
    return resolved_.emplace(sprite, std::move(r)).first->second;
}

// Failures are cached as null as well, so a bad path does not reach the disk at every lookup. A
// missing file stays silent here, since another candidate may serve; only a file that exists but
// does not load is logged.
SDL_Texture* Painter::FileTexture(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        if (SDL_Surface* surface = IMG_Load(path.c_str())) {
            texture = MakeTexture(surface);
            SDL_FreeSurface(surface);
        }
        if (!texture)
            Log::Warning("cannot load picture '" + path + "': " + std::string(IMG_GetError()));
    }
    files_[path] = texture;
    return texture;
}

// The caller keeps ownership of surface. The pixels are converted to one 32-bit format, which the
// stretching and CopyTurned depend on, as they read a pixel as a uint32_t.
SDL_Texture* Painter::MakeTexture(SDL_Surface* surface) {
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The software paths need the pixels again to scale them. Being listed in sources_ is what
    // makes a texture eligible for CopyScaled; otherwise the copy is freed at once.
    if (texture && software_)
        sources_[texture] = pixels;
    else
        SDL_FreeSurface(pixels);
    return texture;
}

// Needs a texture listed in sources_, as at throws otherwise. The result belongs to sources_ or to
// the cache, so callers must not free it; null means too large or failed.
const SDL_Surface* Painter::ScaledPixels(SDL_Texture* texture, int w, int h) {
    SDL_Surface* pixels = sources_.at(texture);
    if (w == pixels->w && h == pixels->h) return pixels;
    if (static_cast<long>(w) * h > kMaxScaledPixels) return nullptr;
    // The address can serve as a key because the textures in files_ and glyphs_ live until the
    // destructor, so it is not reused for another picture meanwhile.
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(texture)) + "/" +
                      std::to_string(w) + "x" + std::to_string(h);
    if (auto* found = scaledPixels_.Find(key)) return *found;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return nullptr;
    if (SDL_SoftStretchLinear(pixels, nullptr, sized, nullptr) != 0) {
        SDL_FreeSurface(sized);
        return nullptr;
    }
    return scaledPixels_.Put(key, sized);
}

// The counterpart of ScaledPixels for upright pictures, yielding a texture to copy. At the
// original size the texture itself comes back, and null makes CopyScaled report false.
SDL_Texture* Painter::Scaled(SDL_Texture* texture, int w, int h) {
    SDL_Surface* pixels = sources_.at(texture);
    if (w == pixels->w && h == pixels->h) return texture;
    if (static_cast<long>(w) * h > kMaxScaledPixels) return nullptr;
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(texture)) + "/" +
                      std::to_string(w) + "x" + std::to_string(h);
    if (auto* found = scaled_.Find(key)) return *found;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* copy = nullptr;
    if (sized && SDL_SoftStretchLinear(pixels, nullptr, sized, nullptr) == 0)
        copy = SDL_CreateTextureFromSurface(renderer_, sized);
    // The texture has its own copy of the pixels, so the surface is released whether or not the
    // stretch worked.
    if (sized) SDL_FreeSurface(sized);
    if (!copy) return nullptr;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return scaled_.Put(key, copy);
}

// True means the picture is dealt with, including the case where it covers no pixel; false asks
// the caller to draw triangles.
bool Painter::CopyScaled(const Quad& quad, SDL_Texture* texture, SDL_Color color) {
    if (!software_ || !sources_.count(texture)) return false;
    // Upright means x runs right and y runs up without a turn. Turned, skewed and mirrored quads
    // go to CopyTurned.
    bool upright = std::fabs(quad.ex.y) < 1e-4f && std::fabs(quad.ey.x) < 1e-4f && quad.ex.x > 0 &&
                   quad.ey.y < 0;
    if (!upright) return CopyTurned(quad, texture, color);
    SDL_FPoint a = quad.At(0, quad.height), b = quad.At(quad.width, 0);
    // The pixels SDL's software renderer gives a rectangle of triangles.
    SDL_Rect at{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
    // Both edges are floored and then subtracted. Edges at 10.6 and 20.2 give x = 10 and width 20
    // - 10 = 10, and two pictures sharing an edge neither overlap nor leave a gap.
    at.w = static_cast<int>(std::floor(b.x)) - at.x;
    at.h = static_cast<int>(std::floor(b.y)) - at.y;
    if (at.w <= 0 || at.h <= 0) return true;
    SDL_Texture* copy = Scaled(texture, at.w, at.h);
    if (!copy) return false;
    Copy(copy, at, color);
    return true;
}

bool Painter::CopyTurned(const Quad& quad, SDL_Texture* texture, SDL_Color color) {
    // The signed pixel area of one unit square. Near zero the quad is collapsed to a line, so
    // there is nothing to paint and the call counts as done.
    float det = quad.ex.x * quad.ey.y - quad.ex.y * quad.ey.x;
    if (std::fabs(det) < 1e-6f || quad.width <= 0 || quad.height <= 0) return true;
    if (color.a == 0) return true;
    SDL_FPoint c[4] = {quad.At(0, 0), quad.At(quad.width, 0), quad.At(0, quad.height),
                       quad.At(quad.width, quad.height)};
    // The target surface covers the bounding box of all four corners, rounded outwards so that no
    // edge pixel is lost.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    SDL_Rect at{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    at.w = static_cast<int>(std::ceil(x1)) - at.x;
    at.h = static_cast<int>(std::ceil(y1)) - at.y;
    // A very large box would cost a big temporary surface for each draw, so it is left to
    // triangles.
    if (at.w <= 0 || at.h <= 0 || at.w > 4096 || at.h > 4096) return false;
    // The picture scaled once to the quad's size, each target pixel's centre
    // mapped back onto it (nearest texel, as SDL's textured triangles sample).
    int w = static_cast<int>(std::lround(quad.width * quad.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(quad.height * quad.PixelsPerUnitY()));
    const SDL_Surface* src = w > 0 && h > 0 ? ScaledPixels(texture, w, h) : nullptr;
    if (!src) return false;
    SDL_Surface* turned =
        SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!turned) return false;
    float ix = quad.ey.y / det, iy = -quad.ey.x / det, jx = -quad.ex.y / det, jy = quad.ex.x / det;
    float su = src->w / quad.width, sv = src->h / quad.height;
    // Texel coordinates move by (du, dv) per target column.
    float du = ix * su, dv = -iy * sv;
    const auto* texels = static_cast<const uint32_t*>(src->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels and
    // not by the width.
    size_t stride = static_cast<size_t>(src->pitch / 4);
    for (int row = 0; row < at.h; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(turned->pixels) +
                                                static_cast<size_t>(row) * turned->pitch);
        float dx = at.x + 0.5f - quad.origin.x, dy = at.y + row + 0.5f - quad.origin.y;
        float u = (ix * dx + jx * dy) * su, v = (quad.height - (iy * dx + jy * dy)) * sv;
        for (int col = 0; col < at.w; ++col, u += du, v += dv) {
            // Tested before the casts: -0.3 would truncate to 0 and read the first texel. Pixels
            // of the box outside the picture become 0, fully transparent.
            bool inside = u >= 0 && v >= 0 && u < src->w && v < src->h;
            out[col] =
                inside ? texels[static_cast<size_t>(v) * stride + static_cast<size_t>(u)] : 0;
        }
    }
    // The turned picture is made for this one draw and destroyed after it; only the scaled source
    // is cached.
    SDL_Texture* copy = SDL_CreateTextureFromSurface(renderer_, turned);
    SDL_FreeSurface(turned);
    if (!copy) return false;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    Copy(copy, at, color);
    SDL_DestroyTexture(copy);
    return true;
}

// The result may be null, and is cached that way too, when the font is missing or lacks the glyph.
// Resolve then moves on to the next candidate.
SDL_Texture* Painter::EmojiTexture(const std::string& glyph) {
    if (auto it = glyphs_.find(glyph); it != glyphs_.end()) return it->second;
    // The flag is set before the attempt, so a missing font is tried and reported once.
    if (!emojiFontTried_) {
        emojiFontTried_ = true;
        emojiFont_ = TTF_OpenFont(config_.emojiFontPath.c_str(), kEmojiPixelSize);
        if (!emojiFont_)
            Log::Warning("emoji font not found at '" + config_.emojiFontPath +
                         "': emoji pictures fall back to shapes or placeholders");
    }
    SDL_Texture* texture = nullptr;
    // Only the first code point is checked, so a joined sequence is accepted if the font has its
    // base character.
    if (emojiFont_ && !glyph.empty() && TTF_GlyphIsProvided32(emojiFont_, FirstCodePoint(glyph))) {
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(emojiFont_, glyph.c_str(), {255, 255, 255, 255})) {
            texture = MakeTexture(surface);
            SDL_FreeSurface(surface);
            if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    glyphs_[glyph] = texture;
    return texture;
}

// The cache owns the font and closes it on dropping it. A failed open is not cached, so it is
// tried again at the next call, while the warning is logged once.
TTF_Font* Painter::Font(int pixelSize, FontStyle style) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::string key = std::to_string(pixelSize) + "/" + std::to_string(static_cast<int>(style));
    if (auto* font = fonts_.Find(key)) return *font;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    TTF_Font* font = nullptr;
    if (bold) {
        // The family's own bold face reads better than a synthesised one.
        std::filesystem::path path(config_.fontPath);
        // For a path ending in Sans.ttf this looks for Sans-Bold.ttf in the same folder.
        auto boldPath =
            path.parent_path() / (path.stem().string() + "-Bold" + path.extension().string());
        std::error_code ec;
        if (std::filesystem::is_regular_file(boldPath, ec)) {
            font = TTF_OpenFont(boldPath.c_str(), pixelSize);
            // A real bold face must not be thickened again by the style set below.
            bold = false;
        }
    }
    if (!font) font = TTF_OpenFont(config_.fontPath.c_str(), pixelSize);
    if (!font) {
        if (!fontMissingWarned_) {
            fontMissingWarned_ = true;
            Log::Warning("cannot open font '" + config_.fontPath + "': " + TTF_GetError() +
                         "; texts are not drawn");
        }
        return nullptr;
    }
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    return fonts_.Put(key, font);
}

// For the emoji font pixelSize is ignored and the font comes at its fixed size, so Measure and
// RenderLine scale its runs themselves. Null means the font cannot be opened, and both then leave
// the run out.
TTF_Font* Painter::ChainFont(int index, int pixelSize, FontStyle style) {
    if (index == 0) return Font(pixelSize, style);
    if (index == kEmojiFont) {
        EmojiTexture({});  // opens the emoji font once
        return emojiFont_;
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The "f" and the index keep these keys apart from those of Font, which share the cache.
    std::string key = "f" + std::to_string(index) + "/" + std::to_string(pixelSize) + "/" +
                      std::to_string(static_cast<int>(style));
    if (auto* font = fonts_.Find(key)) return *font;
    TTF_Font* font = TTF_OpenFont(chain_.Path(index).c_str(), pixelSize);
    if (!font) return nullptr;
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    return fonts_.Put(key, font);
}

namespace {

// Sets a font's shaping direction for a run; the fonts are shared, so each
// right-to-left run is undone after use.
struct RunDirection {
    RunDirection(TTF_Font* font, const FontChain::Run& run)
        : font_(run.rtlScript ? font : nullptr) {
        // A left-to-right run leaves font_ null, which turns the destructor into a no-op as well.
        if (!font_) return;
        TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font_, run.rtlScript);
    }
    // Without the reset, the next text drawn with this shared font would be shaped right to left
    // too.
    ~RunDirection() {
        if (!font_) return;
        TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font_, "Zzzz");  // unknown: guessed again per text
    }
    TTF_Font* font_;
};

}  // namespace

// Plain ASCII becomes a single run of the UI font, which spares most common texts the
// per-character split.
std::vector<FontChain::Run> Painter::Runs(const std::string& text) {
    if (Ascii(text)) return {{text, 0, false}};
    return chain_.Split(text);
}

// The width in pixels that RenderLine would give the text; no font or empty text gives 0. Both
// walk the same runs and skip the same missing fonts, and they have to stay in step or wrapped
// lines would not fit.
int Painter::Measure(const std::string& text, int pixelSize, FontStyle style) {
    TTF_Font* ui = Font(pixelSize, style);
    if (!ui || text.empty()) return 0;
    int total = 0;
    for (auto& run : Runs(text)) {
        TTF_Font* font = ChainFont(run.font, pixelSize, style);
        if (!font) continue;
        int w = 0, h = 0;
        RunDirection direction(font, run);
        TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
        // Emoji are measured at their fixed size and then scaled to the UI font's height. A glyph
        // 136 wide and 128 high beside a UI height of 32 counts as 136 * 32 / 128 = 34 pixels.
        if (chain_.IsEmoji(run.font) && h > 0)
            w = static_cast<int>(std::lround(w * static_cast<float>(TTF_FontHeight(ui)) / h));
        total += w;
    }
    return total;
}

std::string Painter::Ellipsize(const std::string& text, int pixelSize, FontStyle style,
                               float widthPx) {
    // Cut only between clusters, so a joined emoji or a marked letter stays whole.
    std::vector<size_t> cuts{0};
    auto points = DecodeUtf8(text);
    // An end marker at text.size() makes the uncut text one of the possible cuts.
    if (!points.empty()) points.push_back({0, text.size(), 0});
    for (size_t i = 1; i < points.size(); ++i) {
        uint32_t c = points[i].value, before = points[i - 1].value;
        // These are combining marks, variation selectors, the zero-width joiner and whatever
        // follows it, skin tones, Arabic vowel marks and tag characters: a cut before one of them
        // would split a cluster.
        bool joining = (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) ||
                       c == 0x200D || before == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
                       (c >= 0x064B && c <= 0x065F) || (c >= 0xE0020 && c <= 0xE007F);
        if (!joining) cuts.push_back(points[i].offset);
    }
    // The empty cut is taken to fit without being measured, so the mark comes back even where it
    // is wider than the space.
    size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits; find the last that does
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with lo 3 and hi 4, rounding down would pick
        // 3 forever.
        size_t mid = (lo + hi + 1) / 2;
        if (Measure(text.substr(0, cuts[mid]) + kEllipsis, pixelSize, style) <= widthPx + 0.5f)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Trailing spaces go, so the mark sits directly on the last word.
    std::string cut = text.substr(0, cuts[lo]);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + kEllipsis;
}

// Null means empty text, no font or a failed render. The line belongs to the cache, so callers use
// the pointer before asking for another line.
const Painter::Line* Painter::RenderLine(const std::string& text, int pixelSize, FontStyle style) {
    if (text.empty()) return nullptr;
    std::string key = text;
    // Printable removes control characters, so for texts that passed through it this separator
    // cannot occur in the text and confuse two keys.
    key += '\x1f';
    key += std::to_string(pixelSize) + "/" + std::to_string(static_cast<int>(style));
    if (auto* line = lines_.Find(key)) return line;
    TTF_Font* ui = Font(pixelSize, style);
    if (!ui) return nullptr;
    auto runs = Runs(text);
    // Glyphs are rendered in white and tinted when drawn, so one cached line serves every colour.
    const SDL_Color white{255, 255, 255, 255};
    Line line;
    // The common case needs no compositing: the font's own surface becomes the line.
    if (runs.size() == 1 && runs[0].font == 0 && !runs[0].rtlScript) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(ui, runs[0].text.c_str(), white);
        if (!surface) return nullptr;
        line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        line.width = surface->w;
        line.height = surface->h;
        SDL_FreeSurface(surface);
    } else {
        // Each run from its own font, on the UI font's baseline; emoji scaled
        // to the line's height.
        struct Piece {
            SDL_Surface* surface;
            SDL_Rect at;
            bool emoji;
        };
        std::vector<Piece> pieces;
        int height = TTF_FontHeight(ui), ascent = TTF_FontAscent(ui), x = 0;
        bool anyEmoji = false;
        for (auto& run : runs) {
            TTF_Font* font = ChainFont(run.font, pixelSize, style);
            if (!font) continue;
            RunDirection direction(font, run);
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            if (!surface) continue;
            bool emoji = chain_.IsEmoji(run.font);
            // Lines the baselines up: with a UI ascent of 20 and a fallback ascent of 17, the run
            // starts 3 pixels down.
            SDL_Rect at{x, ascent - TTF_FontAscent(font), surface->w, surface->h};
            if (emoji && surface->h > 0) {
                // The same scaling as in Measure, applied to the rendered surface, so that the
                // measured and the drawn widths match.
                at = {x, 0, static_cast<int>(std::lround(surface->w * float(height) / surface->h)),
                      height};
                anyEmoji = true;
            }
            pieces.push_back({surface, at, emoji});
            x += at.w;
        }
        // If every run was skipped the size would be 0; a pixel of width still gives a valid,
        // blank surface.
        line.width = std::max(x, 1);
        line.height = std::max(height, 1);
        auto blank = [&] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, line.width, line.height, 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
            if (s) SDL_FillRect(s, nullptr, 0);
            return s;
        };
        SDL_Surface* glyphs = blank();
        // Emoji go to a layer of their own because they keep their colours, while the glyph layer
        // takes the text colour when drawn.
        SDL_Surface* colour = anyEmoji ? blank() : nullptr;
        for (auto& piece : pieces) {
            // Pixels are copied with their alpha. Blending them onto the transparent surface would
            // darken the soft edges of the glyphs.
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            if (piece.emoji && colour) {
                // The linear stretch works between surfaces of the same 32-bit format, so the
                // piece is converted first.
                SDL_Surface* same =
                    SDL_ConvertSurfaceFormat(piece.surface, SDL_PIXELFORMAT_ARGB8888, 0);
                if (same) {
                    SDL_SoftStretchLinear(same, nullptr, colour, &piece.at);
                    SDL_FreeSurface(same);
                }
            } else if (glyphs) {
                SDL_Rect at = piece.at;
                SDL_BlitSurface(piece.surface, nullptr, glyphs, &at);
            }
            SDL_FreeSurface(piece.surface);
        }
        if (glyphs) {
            line.texture = SDL_CreateTextureFromSurface(renderer_, glyphs);
            SDL_FreeSurface(glyphs);
        }
        if (colour) {
            line.colour = SDL_CreateTextureFromSurface(renderer_, colour);
            SDL_FreeSurface(colour);
            if (line.colour) {
                SDL_SetTextureBlendMode(line.colour, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(line.colour, SDL_ScaleModeLinear);
            }
        }
    }
    // A line needs its glyph texture, so a colour layer without one is released here; the cache
    // has not taken it over yet.
    if (!line.texture) {
        if (line.colour) SDL_DestroyTexture(line.colour);
        return nullptr;
    }
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    return &lines_.Put(key, line);
}

// Splits at newlines first and then fills lines word by word. Without wrap, or with no width, each
// paragraph stays one line whatever its length.
std::vector<std::string> Painter::Wrap(int pixelSize, FontStyle style, const std::string& text,
                                       int widthPx, bool wrap) {
    std::vector<std::string> lines;
    auto measure = [&](const std::string& s) { return Measure(s, pixelSize, style); };
    size_t start = 0;
    // The <= lets a text that is empty or ends in a newline yield a final empty line: "a\n" gives
    // "a" and "". The last paragraph sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        auto nl = text.find('\n', start);
        std::string paragraph =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (!wrap || widthPx <= 0 || measure(paragraph) <= widthPx) {
            lines.push_back(paragraph);
            continue;
        }
        std::string current;
        size_t i = 0;
        while (i < paragraph.size()) {
            auto space = paragraph.find(' ', i);
            std::string word =
                paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            i = space == std::string::npos ? paragraph.size() : space + 1;
            // A double space gives an empty word, which keeps the extra space inside a line but
            // vanishes at the start of one.
            std::string candidate = current.empty() ? word : current + " " + word;
            if (measure(candidate) <= widthPx) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) lines.push_back(std::move(current));
            current.clear();
            // A word wider than the line breaks between characters.
            while (!word.empty() && measure(word) > widthPx) {
                size_t cut = 0, next = 0;
                while (next < word.size()) {
                    size_t len = Utf8Length(static_cast<unsigned char>(word[next]));
                    // With cut > 0 the first character is taken even if it alone is too wide, so
                    // each pass removes something and the loop ends. At 20 pixels a character and
                    // a width of 50, "abcde" gives "ab" and "cd", and "e" goes on as the current
                    // line.
                    if (cut > 0 && measure(word.substr(0, next + len)) > widthPx) break;
                    next += len;
                    cut = next;
                }
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            current = std::move(word);
        }
        lines.push_back(std::move(current));
    }
    return lines;
}

// All sizes are in pixels. The reference is to a cache entry, so it should be used before the next
// layout is requested.
const Painter::Layout& Painter::LayOut(const std::string& text, const TextStyle& style,
                                       float widthPx, float heightPx) {
    int target = std::clamp(style.fontSize, 1, kMaxPixelSize);
    std::string key = text;
    key += '\x1f';
    // Box sizes enter the key rounded, so boxes differing by a fraction of a pixel share a layout
    // instead of filling the cache during an animation.
    for (float v : {static_cast<float>(target), static_cast<float>(style.minSize),
                    std::round(widthPx), std::round(heightPx), style.lineSpacing})
        key += std::to_string(v) + ",";
    key += std::to_string(static_cast<int>(style.fontStyle)) + (style.wrap ? "w" : "") +
           (style.bestFit ? "b" : "");
    if (auto* layout = layouts_.Find(key)) return *layout;

    auto build = [&](int size) {
        Layout layout;
        layout.pixelSize = size;
        TTF_Font* font = Font(size, style.fontStyle);
        // Without a font the layout has no lines and a default skip, which PlaceLines takes as
        // nothing to draw.
        if (!font) return layout;
        layout.lineSkip = TTF_FontLineSkip(font);
        layout.lines =
            Wrap(size, style.fontStyle, text, static_cast<int>(std::floor(widthPx)), style.wrap);
        for (auto& line : layout.lines)
            layout.widths.push_back(Measure(line, size, style.fontStyle));
        return layout;
    };
    auto fits = [&](const Layout& layout) {
        // Three lines with a skip of 20 and a spacing of 1.5 need 90 pixels. The half pixel of
        // slack here and on the widths absorbs rounding from the unit scale.
        float height = layout.lineSkip * style.lineSpacing * layout.lines.size();
        if (height > heightPx + 0.5f) return false;
        for (int w : layout.widths)
            if (w > widthPx + 0.5f) return false;
        return true;
    };
    Layout best = build(target);
    if (style.bestFit && !fits(best)) {
        // The target has already failed, so the search ends below it. A minimum above the target
        // is clamped to it, which leaves nothing to search.
        int lo = std::clamp(style.minSize, 1, target), hi = target - 1;
        // The smallest size is the fallback in case no probe fits.
        best = build(lo);
        // Finds the largest size that fits, taking it that smaller text fits wherever larger text
        // does. From 10 to 39 with 23 as the limit it tries 24, 16, 20, 22 and 23, and best ends
        // at 23.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Layout probe = build(mid);
            if (fits(probe)) {
                best = std::move(probe);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    if (style.bestFit && !fits(best) && !best.lines.empty() && best.lineSkip > 0) {
        // Even the smallest size overflows: keep the lines that fit and say so with "…".
        float skip = best.lineSkip * style.lineSpacing;
        size_t keep = best.lines.size();
        // A height of 50 with a skip of 20 keeps 50.5 / 20 = 2 lines, and at least one stays even
        // in a lower box. Without wrap all lines are kept and only their widths are cut.
        if (style.wrap)
            keep = std::clamp<size_t>(static_cast<size_t>((heightPx + 0.5f) / skip), 1, keep);
        bool cutShort = keep < best.lines.size();
        best.lines.resize(keep);
        best.widths.resize(keep);
        for (size_t i = 0; i < keep; ++i) {
            bool last = i + 1 == keep;
            // The last kept line gets the mark even if it fits, when lines after it were dropped,
            // so the reader can see that text is missing.
            if (best.widths[i] <= widthPx + 0.5f && !(last && cutShort)) continue;
            best.lines[i] = Ellipsize(best.lines[i], best.pixelSize, style.fontStyle, widthPx);
            best.widths[i] = Measure(best.lines[i], best.pixelSize, style.fontStyle);
        }
    }
    return layouts_.Put(key, std::move(best));
}

// Takes the style and box in pixels, without the unit scaling PlaceLines applies, and returns a
// copy that outlives the cache entry.
std::vector<std::string> Painter::LaidOutLines(const std::string& text, const TextStyle& style,
                                               float widthPx, float heightPx) {
    return LayOut(Printable(text, style.wrap), style, widthPx, heightPx).lines;
}

// Calls visit for each line that has a texture. The PlacedLine points into the line cache, so a
// visitor must not keep it after it returns.
template <class Visit>
void Painter::PlaceLines(const Quad& quad, const std::string& text, const TextStyle& style,
                         Visit&& visit) {
    if (text.empty()) return;
    // Newlines survive only in a wrapping style; otherwise the text becomes one line.
    const std::string printable = Printable(text, style.wrap);
    if (printable.empty()) return;
    float ppuX = quad.PixelsPerUnitX(), ppuY = quad.PixelsPerUnitY();
    if (ppuX <= 0 || ppuY <= 0) return;
    TextStyle pixels = style;
    // Font sizes are in units and scale with the quad's height: 16 at 1.5 pixels per unit is laid
    // out at 24. The line spacing is a factor and stays as it is.
    pixels.fontSize = static_cast<int>(std::lround(style.fontSize * ppuY));
    pixels.minSize = static_cast<int>(std::lround(style.minSize * ppuY));
    if (pixels.fontSize < 1) return;
    const Layout& layout = LayOut(printable, pixels, quad.width * ppuX, quad.height * ppuY);
    if (layout.lines.empty() || layout.lineSkip <= 0) return;

    Vec2 f = AnchorFraction(style.alignment);
    float skip = layout.lineSkip * style.lineSpacing / ppuY;
    // Spacing lies between lines and not after the last one. Three lines with a skip of 20,
    // spacing 1.5 and one pixel per unit take 30 * 2 + 20 = 80 units.
    float block = skip * (layout.lines.size() - 1) + layout.lineSkip / ppuY;
    // The anchor shares out the free height: a block of 80 in a height of 100 with f.y = 0.5 has
    // its top at 90, leaving 10 above and below. A block taller than the quad sticks out according
    // to the same fraction.
    float top = (quad.height - block) * f.y + block;
    bool axisAligned = std::fabs(quad.ex.y) < 1e-4f && std::fabs(quad.ey.x) < 1e-4f;
    // The line is rendered at its pixel size, so any unflipped scale maps it 1:1.
    bool oneToOne = software_ && axisAligned && quad.ex.x > 0 && quad.ey.y < 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line* line = RenderLine(layout.lines[i], layout.pixelSize, style.fontStyle);
        // A blank line has no texture but keeps its place, because the position is computed from
        // i.
        if (!line) continue;
        PlacedLine placed{line, quad};
        placed.w = line->width / ppuX;
        placed.h = line->height / ppuY;
        placed.x = (quad.width - placed.w) * f.x;
        placed.y = top - i * skip - placed.h;
        if (axisAligned) {
            // Whole pixels keep glyphs sharp: the line texture then maps 1:1.
            SDL_FPoint tl = quad.At(placed.x, placed.y + placed.h);
            // The shift goes into this line's own copy of the quad, so rounding does not add up
            // from line to line.
            placed.q.origin.x += std::round(tl.x) - tl.x;
            placed.q.origin.y += std::round(tl.y) - tl.y;
        }
        if (oneToOne) {
            // A plain copy: the software renderer's triangles sample every pixel.
            SDL_FPoint tl = placed.q.At(placed.x, placed.y + placed.h);
            // Whole pixels as that renderer takes a rectangle of triangles: truncated.
            placed.copy = true;
            placed.at = {static_cast<int>(std::floor(tl.x)), static_cast<int>(std::floor(tl.y)),
                         line->width, line->height};
        }
        visit(placed);
    }
}

// Emoji are drawn with white as their tint, so they keep their colours, but with the text's alpha,
// so they fade along with it.
void Painter::TextBlock(const Quad& quad, const std::string& text, const TextStyle& style,
                        Color color) {
    if (color.a <= 0) return;
    SDL_Color sdl = ToSdl(color);
    PlaceLines(quad, text, style, [&](const PlacedLine& p) {
        if (p.copy) {
            Copy(p.line->texture, p.at, sdl);
            if (p.line->colour) Copy(p.line->colour, p.at, {255, 255, 255, sdl.a});
            return;
        }
        Mesh mesh;
        // Texture rows run down while units run up, so the bottom corners take v = 1 and the top
        // corners v = 0.
        mesh.Polygon({{p.x, p.y, 0, 1},
                      {p.x + p.w, p.y, 1, 1},
                      {p.x + p.w, p.y + p.h, 1, 0},
                      {p.x, p.y + p.h, 0, 0}});
        Draw(p.q, mesh, sdl, p.line->texture);
        if (p.line->colour) Draw(p.q, mesh, {255, 255, 255, sdl.a}, p.line->colour);
    });
}

namespace {

// Whole pixels around the given points, a pixel wider on each side for the
// rasteriser's rounding.
SDL_Rect Around(std::initializer_list<SDL_FPoint> points) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A float outside the int range has no defined cast, so extreme coordinates are limited first.
    auto clamp = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
    // Points from x = 10.3 to 20.6 give a left edge of 10 - 1 = 9 and a right edge of 21 + 1 = 22,
    // a width of 13.
    int left = static_cast<int>(std::floor(clamp(x0))) - 1;
    int top = static_cast<int>(std::floor(clamp(y0))) - 1;
    int right = static_cast<int>(std::ceil(clamp(x1))) + 1;
    int bottom = static_cast<int>(std::ceil(clamp(y1))) + 1;
    return {left, top, right - left, bottom - top};
}

// An empty rectangle is ignored whatever its position, so TextExtent can start from one without
// stretching the result towards it.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

// Uses the same early exit as Picture, so what is not painted has no extent. The whole quad is
// reported even if a partial fill or a kept aspect ratio paints less of it.
Extent Painter::PictureExtent(const Quad& quad, const std::string& sprite, Color color) {
    if (quad.width <= 0 || quad.height <= 0 || color.a <= 0) return {};
    Extent extent;
    extent.rect = Around({quad.At(0, 0), quad.At(quad.width, 0), quad.At(0, quad.height),
                          quad.At(quad.width, quad.height)});
    if (!sprite.empty()) {
        const Resolved& r = Resolve(sprite);
        // A drawn shape without words is triangles and fills only.
        bool plain = r.kind == Resolved::Kind::Shape && r.shape.label.empty() &&
                     r.shape.kind != PictureMap::ShapeKind::CardFace;
        // Set for textures, placeholders, card faces and labelled shapes, all of which draw from a
        // texture or contain text.
        extent.whole = !plain;
    }
    return extent;
}

// Goes through the real layout and rendering, so it needs the fonts and fills the same caches that
// painting will use.
Extent Painter::TextExtent(const Quad& quad, const std::string& text, const TextStyle& style,
                           Color color) {
    Extent extent;
    if (color.a <= 0) return extent;
    extent.whole = true;
    PlaceLines(quad, text, style, [&](const PlacedLine& p) {
        // Copied lines get the same margin of one pixel on each side that Around adds.
        SDL_Rect r = p.copy ? SDL_Rect{p.at.x - 1, p.at.y - 1, p.at.w + 2, p.at.h + 2}
                            : Around({p.q.At(p.x, p.y), p.q.At(p.x + p.w, p.y),
                                      p.q.At(p.x, p.y + p.h), p.q.At(p.x + p.w, p.y + p.h)});
        extent.rect = Union(extent.rect, r);
    });
    return extent;
}

void Painter::Picture(const Quad& quad, const std::string& sprite, Color color,
                      const FillSpec& fill, bool preserveAspect) {
    if (quad.width <= 0 || quad.height <= 0 || color.a <= 0) return;
    if (sprite.empty()) {
        DrawRect(quad, color, fill);
        return;
    }
    const Resolved& r = Resolve(sprite);
    switch (r.kind) {
        case Resolved::Kind::Texture:
            // Emoji pictures keep their proportions whatever the caller asked for.
            DrawTexture(quad, r.texture, color, fill, preserveAspect || r.isEmoji);
            break;
        case Resolved::Kind::Shape:
            DrawShape(quad, r.shape, color, fill);
            break;
        case Resolved::Kind::Placeholder:
            DrawPlaceholder(quad, sprite, color);
            break;
    }
}

void Painter::DrawTexture(const Quad& quad, SDL_Texture* texture, Color color, const FillSpec& fill,
                          bool preserveAspect) {
    Quad q = quad;
    if (preserveAspect) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float wPx = quad.width * quad.PixelsPerUnitX(), hPx = quad.height * quad.PixelsPerUnitY();
        if (tw > 0 && th > 0 && wPx > 0 && hPx > 0) {
            // A 200 x 100 texture in a 100 x 100 pixel quad has aspect 2 against 1, so its height
            // is halved and centred from 0.25 to 0.75. The comparison is in pixels because the two
            // axes may have different scales.
            float aspect = static_cast<float>(tw) / th;
            if (aspect > wPx / hPx) {
                float h = quad.height * (wPx / aspect) / hPx;
                q = quad.Sub(0, (quad.height - h) / 2, quad.width, (quad.height + h) / 2);
            } else {
                float w = quad.width * (hPx * aspect) / wPx;
                q = quad.Sub((quad.width - w) / 2, 0, (quad.width + w) / 2, quad.height);
            }
        }
    }
    // A partial fill shows only part of the texture, which the plain copy cannot do.
    bool whole = !fill.filled || fill.amount >= 1;
    if (whole && CopyScaled(q, texture, ToSdl(color))) return;
    std::vector<float> ring, centre;
    bool fan = false;
    FillMesh(q.width, q.height, fill, ring, centre, fan);
    Mesh mesh;
    std::vector<Vertex> points;
    // Ring points serve both as positions and as texture coordinates, so a partial fill uncovers
    // the picture instead of squeezing it. The v value is flipped because texture rows run down.
    for (size_t i = 0; i + 1 < ring.size(); i += 2)
        points.push_back({ring[i] * q.width, ring[i + 1] * q.height, ring[i], 1 - ring[i + 1]});
    if (fan)
        mesh.Fan(points, {centre[0] * q.width, centre[1] * q.height, centre[0], 1 - centre[1]});
    else
        mesh.Polygon(points);
    Draw(q, mesh, ToSdl(color), texture);
}

// True means the rectangle is done, including one too thin to cover a pixel; false leaves it to
// the caller's mesh. Translucent colours are refused because this fill does not blend.
bool Painter::FillOpaque(const Quad& quad, float x0, float y0, float x1, float y1,
                         SDL_Color color) {
    bool axisAligned = std::fabs(quad.ex.y) < 1e-4f && std::fabs(quad.ey.x) < 1e-4f;
    if (!software_ || color.a != 255 || !axisAligned) return false;
    SDL_FPoint a = quad.At(x0, y0), b = quad.At(x1, y1);
    // The pixels SDL's software renderer gives such a rectangle of triangles.
    auto edge = [](float v) { return static_cast<int>(std::floor(v)); };
    // Taking the smaller and larger edge handles mirrored quads. Edges at 10.4 and 12.9 fill
    // pixels 10 and 11, and rectangles that share an edge meet exactly.
    int left = edge(std::min(a.x, b.x)), right = edge(std::max(a.x, b.x));
    int top = edge(std::min(a.y, b.y)), bottom = edge(std::max(a.y, b.y));
    if (right > left && bottom > top) {
        SDL_Rect rect{left, top, right - left, bottom - top};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    return true;
}

void Painter::DrawRect(const Quad& quad, Color color, const FillSpec& fill) {
    std::vector<float> ring, centre;
    bool fan = false;
    FillMesh(quad.width, quad.height, fill, ring, centre, fan);
    // Eight values are a rectangle. An empty ring, from an amount of 0, falls through to a mesh
    // without triangles, which Draw ignores.
    if (!fan && ring.size() == 8 &&
        FillOpaque(quad, ring[0] * quad.width, ring[1] * quad.height, ring[4] * quad.width,
                   ring[5] * quad.height, ToSdl(color)))
        return;
    Mesh mesh;
    std::vector<Vertex> points;
    for (size_t i = 0; i + 1 < ring.size(); i += 2)
        points.push_back({ring[i] * quad.width, ring[i + 1] * quad.height, 0, 0});
    if (fan)
        mesh.Fan(points, {centre[0] * quad.width, centre[1] * quad.height, 0, 0});
    else
        mesh.Polygon(points);
    Draw(quad, mesh, ToSdl(color), nullptr);
}

void Painter::DrawRounded(const Quad& quad, float radius, Color color) {
    float w = quad.width, h = quad.height;
    if (w <= 0 || h <= 0) return;
    // A larger radius would make the corners overlap, so half the shorter side is the limit, and a
    // negative radius from a caller's inset becomes 0.
    radius = std::clamp(radius, 0.f, std::min(w, h) / 2);
    float radiusPx = radius * std::min(quad.PixelsPerUnitX(), quad.PixelsPerUnitY());
    Mesh mesh;
    // A curve of less than a pixel cannot be seen, so the corner fans are spared.
    if (radiusPx < 0.75f) {
        mesh.Polygon({{0, 0, 0, 0}, {w, 0, 0, 0}, {w, h, 0, 0}, {0, h, 0, 0}});
    } else {
        // A cross of rectangles and a small fan in each corner: one fan from the
        // centre would make every thin triangle span half the panel, and a
        // software rasteriser scans each triangle's bounding box.
        // Opaque, unturned rectangles are plain fills, many times cheaper than
        // blended triangles in software.
        float r = radius;
        SDL_Color sdl = ToSdl(color);
        // The middle column takes the full height and the side strips only the part between the
        // corners. The parts do not overlap, otherwise a translucent colour would show darker
        // seams.
        if (!FillOpaque(quad, r, 0, w - r, h, sdl))
            mesh.Polygon({{r, 0, 0, 0}, {w - r, 0, 0, 0}, {w - r, h, 0, 0}, {r, h, 0, 0}});
        // When the corners meet, as at the ends of a bar, there are no side strips left.
        if (h > 2 * r) {
            if (!FillOpaque(quad, 0, r, r, h - r, sdl))
                mesh.Polygon({{0, r, 0, 0}, {r, r, 0, 0}, {r, h - r, 0, 0}, {0, h - r, 0, 0}});
            if (!FillOpaque(quad, w - r, r, w, h - r, sdl))
                mesh.Polygon(
                    {{w - r, r, 0, 0}, {w, r, 0, 0}, {w, h - r, 0, 0}, {w - r, h - r, 0, 0}});
        }
        // About one segment for every 3 pixels of radius: 30 pixels give 10. The limits keep small
        // corners curved and large ones cheap.
        int segments = std::clamp(static_cast<int>(radiusPx / 3), 2, 12);
        // Bottom right, top right, top left, bottom left, matching the quarter turns that start at
        // -90, 0, 90 and 180 degrees.
        const float cx[] = {w - r, w - r, r, r};
        const float cy[] = {r, h - r, h - r, r};
        std::vector<Vertex> ring;
        for (int corner = 0; corner < 4; ++corner) {
            float a0 = -90.f + corner * 90.f;
            ring.clear();
            for (int s = 0; s <= segments; ++s) {
                float a = (a0 + 90.f * s / segments) * kPi / 180.f;
                ring.push_back({cx[corner] + r * std::cos(a), cy[corner] + r * std::sin(a), 0, 0});
            }
            mesh.Fan(ring, {cx[corner], cy[corner], 0, 0});
        }
    }
    Draw(quad, mesh, ToSdl(color), nullptr);
}

void Painter::DrawEllipse(const Quad& quad, Color color, const FillSpec& fill) {
    // The default is a full turn from the top. Its first and last angles coincide, which closes
    // the open fan.
    RadialFill r{0.5f, 0.5f, 90.f, -360.f};
    if (fill.filled && fill.amount < 1) {
        r = Radial(fill);
        if (fill.method != FillMethod::Radial360) {
            // Bars and quarter fills of a round picture read as a share of the circle.
            FillSpec full = fill;
            full.method = FillMethod::Radial360;
            r = Radial(full);
        }
        // The ring is drawn around the middle of the quad, whatever centre the fill method would
        // use in a rectangle.
        r.cx = r.cy = 0.5f;
    }
    if (r.sweep == 0) return;
    std::vector<Vertex> ring;
    // Steps of at most 7.5 degrees give 48 triangles for a full circle. The square's corners are
    // left out, as the ellipse does not touch them.
    for (float angle : SweepAngles(r, 7.5f, false)) {
        float a = angle * kPi / 180.f;
        ring.push_back({quad.width * (0.5f + 0.5f * std::cos(a)),
                        quad.height * (0.5f + 0.5f * std::sin(a)), 0, 0});
    }
    Mesh mesh;
    mesh.Fan(ring, {quad.width / 2, quad.height / 2, 0, 0});
    Draw(quad, mesh, ToSdl(color), nullptr);
}

void Painter::DrawSector(const Quad& quad, const PictureMap::Shape& shape, Color color) {
    float w = quad.width, h = quad.height, outer = std::min(w, h) / 2;
    // innerRadius is a share of the outer one; the cap of 0.99 leaves a ring with some width.
    float inner = outer * std::clamp(shape.innerRadius, 0.f, 0.99f);
    float sweep = std::clamp(shape.sweepDegrees, -360.f, 360.f);
    if (sweep == 0 || outer <= 0) return;
    // At most 5 degrees for each step, so a sweep of 72 takes 15, and at least one step for a tiny
    // sweep.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 5.f)));
    // Shape angles count from twelve o'clock, with positive ones counter-clockwise; adding 90
    // converts them to the angles that cos and sin expect.
    auto point = [&](float fromTwelve, float radius) {
        float a = (90.f + fromTwelve) * kPi / 180.f;
        return Vertex{w / 2 + radius * std::cos(a), h / 2 + radius * std::sin(a), 0, 0};
    };
    Mesh mesh;
    if (inner <= 0) {
        std::vector<Vertex> ring;
        for (int i = 0; i <= steps; ++i)
            ring.push_back(point(shape.startDegrees + sweep * i / steps, outer));
        mesh.Fan(ring, {w / 2, h / 2, 0, 0});
    } else {
        // Vertices alternate, outer at even and inner at odd indices, and the loop below joins
        // neighbouring pairs with two triangles each.
        for (int i = 0; i <= steps; ++i) {
            float a = shape.startDegrees + sweep * i / steps;
            mesh.vertices.push_back(point(a, outer));
            mesh.vertices.push_back(point(a, inner));
        }
        for (int i = 0; i < steps; ++i) {
            int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * i + 2, i1 = 2 * i + 3;
            mesh.indices.insert(mesh.indices.end(), {o0, i0, o1, o1, i0, i1});
        }
    }
    Draw(quad, mesh, ToSdl(color), nullptr);
    if (!shape.label.empty()) {
        float mid = shape.startDegrees + sweep / 2;
        float radius = inner + (outer - inner) * 0.62f;
        auto at = point(mid, radius);
        // The width available across the sector at the label's radius: a sweep of 60 at radius 50
        // gives 2 * 50 * sin(30) = 50. Beyond 180 degrees the formula would shrink again, hence
        // the cap.
        float chord = 2 * radius * std::sin(std::min(std::fabs(sweep), 180.f) * kPi / 360.f);
        Color text = Luminance(color) > 0.6f ? Color::Rgb(30, 30, 30) : Color::White();
        text.a = color.a;
        // Turning the label by the sector's middle angle points its top outwards.
        DrawLabel(quad, shape.label, at.x, at.y, (outer - inner) * 0.16f, chord * 0.8f, text, mid);
    }
}

void Painter::DrawCard(const Quad& quad, const PictureMap::Shape& shape, Color color) {
    float w = quad.width, h = quad.height;
    float radius = std::min(shape.cornerRadius, std::min(w, h) * 0.12f);
    // At least 1.5 pixels, so the frame stays visible on a small card; the 1e-3 floor guards the
    // division.
    float border = std::max(1.5f / std::max(quad.PixelsPerUnitX(), 1e-3f), std::min(w, h) * 0.02f);
    // A card without a rank is drawn as its back, and the suit is then ignored.
    if (shape.rank.empty()) {
        DrawRounded(quad, radius, Multiply(Color::Rgb(20, 30, 80), color));
        Quad inner = quad.Sub(border * 3, border * 3, w - border * 3, h - border * 3);
        DrawRounded(inner, radius * 0.7f, Multiply(Color::Rgb(40, 70, 170), color));
        Mesh diamond;
        diamond.Polygon({{w / 2, h * 0.3f, 0, 0},
                         {w * 0.72f, h / 2, 0, 0},
                         {w / 2, h * 0.7f, 0, 0},
                         {w * 0.28f, h / 2, 0, 0}});
        Draw(quad, diamond, ToSdl(Multiply(Color::Rgb(200, 170, 60), color)), nullptr);
        return;
    }
    // The grey card is covered by a smaller white one, and the rim that stays visible is the
    // frame.
    DrawRounded(quad, radius, Multiply(Color::Rgb(140, 140, 140), color));
    DrawRounded(quad.Sub(border, border, w - border, h - border), radius - border,
                Multiply(Color::White(), color));
    std::string suit = SuitSymbol(shape.suit);
    Color ink = IsRedSuit(suit) ? Color::Rgb(200, 20, 30) : Color::Rgb(20, 20, 20);
    // The ink takes only the tint's alpha, so suits keep their red or black under a coloured tint.
    ink.a = color.a;
    std::string corner = shape.rank + suit;
    DrawLabel(quad, corner, w * 0.25f, h * 0.87f, h * 0.16f, w * 0.42f, ink, 0, FontStyle::Bold);
    // The second corner is the first one mirrored through the middle, 0.25 to 0.75 and 0.87 to
    // 0.13, and turned by 180 degrees, so the card reads the same from both ends.
    DrawLabel(quad, corner, w * 0.75f, h * 0.13f, h * 0.16f, w * 0.42f, ink, 180, FontStyle::Bold);
    DrawLabel(quad, suit, w / 2, h / 2, h * 0.4f, w * 0.7f, ink, 0, FontStyle::Normal);
}

// A linear partial fill shortens the quad and then draws the normal shape in it; other partial
// fills are drawn by shape here and return early. Circles and sectors keep their outline, while
// the remaining shapes become a plain rectangle's radial fill without a label.
void Painter::DrawShape(const Quad& quad, const PictureMap::Shape& shape, Color tint,
                        const FillSpec& fill) {
    Color color = Multiply(shape.color, tint);
    Quad q = quad;
    bool linear = fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical;
    if (fill.filled && fill.amount < 1) {
        float a = Clamp01(fill.amount);
        if (a <= 0) return;
        if (linear) {
            // A shorter bar keeps its rounded ends, as a bar that fills up should.
            float w = quad.width, h = quad.height;
            if (fill.method == FillMethod::Horizontal)
                q = fill.origin == 1 ? quad.Sub(w * (1 - a), 0, w, h) : quad.Sub(0, 0, w * a, h);
            else
                q = fill.origin == 1 ? quad.Sub(0, h * (1 - a), w, h) : quad.Sub(0, 0, w, h * a);
        } else if (shape.kind == PictureMap::ShapeKind::Circle) {
            DrawEllipse(quad, color, fill);
            return;
        } else if (shape.kind == PictureMap::ShapeKind::WheelSector) {
            PictureMap::Shape part = shape;
            // Scaling the signed sweep keeps its direction: 90 degrees at an amount of 0.5 becomes
            // 45 from the same start.
            part.sweepDegrees *= a;
            DrawSector(quad, part, color);
            return;
        } else {
            DrawRect(quad, color, fill);
            return;
        }
    }
    float w = q.width, h = q.height;
    switch (shape.kind) {
        case PictureMap::ShapeKind::RoundedPanel:
            DrawRounded(q, shape.cornerRadius, color);
            break;
        case PictureMap::ShapeKind::Button: {
            // The darker shape fills the whole quad and the face is drawn over it from lip
            // upwards, so the dark edge shows at the bottom. The cap of 6 units keeps it thin on
            // tall buttons.
            float lip = std::min(h * 0.1f, 6.f);
            DrawRounded(q, shape.cornerRadius, Shade(color, 0.68f));
            DrawRounded(q.Sub(0, lip, w, h), shape.cornerRadius, color);
            break;
        }
        case PictureMap::ShapeKind::Bar:
            DrawRounded(q, std::min(w, h) / 2, color);
            break;
        case PictureMap::ShapeKind::Circle:
            DrawEllipse(q, color, FillSpec{});
            break;
        case PictureMap::ShapeKind::CardFace:
            // Gets the tint and not the combined colour, since a card has fixed colours of its
            // own. Cards and sectors write their own texts, so they return before the common
            // label.
            DrawCard(q, shape, tint);
            return;
        case PictureMap::ShapeKind::WheelSector:
            DrawSector(q, shape, color);
            return;
    }
    if (!shape.label.empty()) {
        // Dark letters on light colours and white on dark ones; the alpha follows the shape so
        // that both fade together.
        Color text = Luminance(color) > 0.6f ? Color::Rgb(30, 30, 30) : Color::White();
        text.a = color.a;
        DrawLabel(q, shape.label, w / 2, h / 2, std::min(h * 0.45f, 28.f), w * 0.9f, text);
    }
}

// Colour and label both derive from the sprite's name, and only the alpha of the requested colour
// is used, so a dark tint cannot hide the placeholder.
void Painter::DrawPlaceholder(const Quad& quad, const std::string& sprite, Color color) {
    Color fill = PictureMap::PlaceholderColor(sprite);
    fill.a = color.a;
    DrawRect(quad, fill, FillSpec{});
    float w = quad.width, h = quad.height;
    // Two pixels converted to units, so the frame looks equally thick at any horizontal scale.
    float border = 2.f / std::max(quad.PixelsPerUnitX(), 1e-3f);
    Color edge = Shade(fill, 0.6f);
    for (auto part : {quad.Sub(0, 0, w, border), quad.Sub(0, h - border, w, h),
                      quad.Sub(0, 0, border, h), quad.Sub(w - border, 0, w, h)})
        DrawRect(part, edge, FillSpec{});
    Color text = Color::White();
    text.a = color.a;
    DrawLabel(quad, PictureMap::PlaceholderLabel(sprite), w / 2, h / 2, std::min(h * 0.3f, 22.f),
              w * 0.9f, text, 0, FontStyle::Normal);
}

// Draws a single line centred on (cx, cy) and turned about that point, counter-clockwise in quad
// units. Text is not wrapped; one that is too wide gets a smaller font.
void Painter::DrawLabel(const Quad& quad, const std::string& text, float cx, float cy,
                        float heightUnits, float maxWidthUnits, Color color, float degrees,
                        FontStyle style) {
    float ppuX = quad.PixelsPerUnitX(), ppuY = quad.PixelsPerUnitY();
    if (text.empty() || ppuX <= 0 || ppuY <= 0 || heightUnits <= 0) return;
    int size = static_cast<int>(std::lround(heightUnits * ppuY));
    // Text below 4 pixels is unreadable, so it is dropped, here and after the shrinking below.
    if (size < 4) return;
    const Line* line = RenderLine(text, size, style);
    if (!line) return;
    float width = line->width / ppuX;
    if (maxWidthUnits > 0 && width > maxWidthUnits) {
        size = static_cast<int>(size * maxWidthUnits / width);
        if (size < 4) return;
        line = RenderLine(text, size, style);
        if (!line) return;
        width = line->width / ppuX;
    }
    // Half sizes in units, taken from the line finally chosen, so the quad has the texture's
    // proportions.
    float hw = width / 2, hh = line->height / ppuY / 2;
    float a = degrees * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    auto corner = [&](float x, float y, float u, float v) {
        return Vertex{cx + x * c - y * s, cy + x * s + y * c, u, v};
    };
    Mesh mesh;
    mesh.Polygon({corner(-hw, -hh, 0, 1), corner(hw, -hh, 1, 1), corner(hw, hh, 1, 0),
                  corner(-hw, hh, 0, 0)});
    Draw(quad, mesh, ToSdl(color), line->texture);
}

}  // namespace engine::render
