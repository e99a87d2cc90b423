/*
 * Turns the open scenes into a list of drawing steps and paints that list through SDL. Walk fills
 * the list current from the sprites and then the canvas layers without drawing anything; DrawFrame
 * compares it with last and either skips the frame, repaints the damaged rectangles or repaints
 * everything, after which Painted swaps the two lists. The target is either a GPU renderer that
 * presents straight to the window or a software canvas in memory, and a non-null surface in Impl
 * tells the two apart. SyncScreen has to run before a walk, because the conversions between
 * window, screen and target pixels use the output size it stores. Events are pumped at the start
 * of a frame and force the next draw, and Install and Uninstall tie both halves to the runtime's
 * frame callbacks.
 */
#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Damage.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/Screen.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

using render::Painter;
using render::Quad;

namespace {

// Letters, digits and function keys are mapped by their offset in the range, so KeyCode must keep
// A to Z, Alpha0 to Alpha9 and F1 to F12 contiguous and in order: SDLK_c is SDLK_a + 2 and gives A
// + 2. A key that is not listed gives nullopt, and PumpEvents then ignores it.
std::optional<KeyCode> MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

// Works per channel, alpha included, so a tint can fade as well as colour: alpha 0.8 under a tint
// alpha of 0.5 gives 0.4.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether OpenGL here draws on the CPU (Mesa's llvmpipe and the like), asked
// of a hidden window's context: the driver's name says so.
bool OpenGlIsSoftware() {
    // Needs the video subsystem running, so Create calls this after SDL_InitSubSystem. If no
    // window or context can be made the answer is false, and Create goes on to try an accelerated
    // renderer.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        // The function is looked up at run time, which needs the context that SDL_GL_CreateContext
        // has just made current. The name it returns is copied into a std::string before that
        // context is deleted.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        std::string driver = name ? reinterpret_cast<const char*>(name) : "";
        for (const char* word :
             {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
            software = software || driver.find(word) != std::string::npos;
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

}  // namespace

// The bytes are rows of four-byte pixels without padding: with width 10, pixel (3, 2) starts at (2
// * 10 + 3) * 4 = 92. Coordinates outside the capture give the clear colour, so an empty capture
// can be asked too.
Color Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::Rgb(p[0], p[1], p[2], p[3]);
}

// Owns the SDL objects and the state kept between frames. It stays behind a unique_ptr at one
// address, which extentOf relies on because it captures this.
struct Renderer::Impl {
    RendererConfig config;
    SDL_Window* window = nullptr;
    // The offscreen surface, or a window's canvas: the frame is painted on it
    // in software and its changed rectangles copied to the window.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    // videoInit and ttfInit record what was really started, so the destructor undoes just that
    // much when Create gives up halfway.
    bool videoInit = false;
    bool ttfInit = false;
    bool minimized = false;
    bool paused = false;
    bool focused = true;
    bool installed = false;
    HandlerKey pumpKey, drawKey, loadedKey, unloadedKey;
    // The size of the render target in pixels as of the last SyncScreen. On a high-DPI display it
    // can be larger than the window size that mouse events are measured in.
    int outputW = 0, outputH = 0;
    // The frame being walked and the last one painted; equal frames are not painted.
    render::DrawList current, last;
    // True once the target holds the frame described by last. A new canvas resets it, since
    // comparing against a frame that is no longer on the canvas would leave areas unpainted.
    bool haveLast = false;
    bool forceDraw = true;
    // DrawFrame counts each walk, even when the frame turns out unchanged. CaptureFrame raises
    // drawnFrames but not walkedFrames, and a partial frame counts in drawnFrames as well.
    uint64_t drawnFrames = 0, walkedFrames = 0, partialFrames = 0;
    render::Damage damage;
    // Looks up painter at the time of the call, so it keeps working after DropTarget and
    // MakePainter have replaced the painter. It must not be called while there is none.
    render::Damage::ExtentOf extentOf = [this](const render::DrawStep& step) {
        return step.kind == render::DrawStep::Kind::Picture
                   ? painter->PictureExtent(step.quad, step.content, step.color)
                   : painter->TextExtent(step.quad, step.content, step.style, step.color);
    };
    // Scratch storage that keeps its capacity between frames. It holds plain pointers and is
    // refilled by each WalkSprites, so its contents mean nothing outside that walk.
    std::vector<SpriteRenderer*> sprites;
    std::unordered_map<const Graphic*, Color> tints;

    // The painter holds fonts and textures, so DropTarget has to run before TTF_Quit and before
    // the video subsystem stops; the window goes after the renderer that draws into it.
    ~Impl() {
        DropTarget();
        if (window) SDL_DestroyWindow(window);
        if (ttfInit) TTF_Quit();
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool keepsCanvas() const { return surface != nullptr; }

    // The order matters: the painter's textures belong to the renderer, and the software renderer
    // writes into the surface. Setting the pointers to null lets MakeTarget fill them again and
    // lets the destructor call this a second time.
    void DropTarget() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }

    // The software renderer on a canvas of w x h pixels, and its painter.
    // what: the surface's name in an error.
    bool MakeTarget(int w, int h, const char* what, std::string* error) {
        // When a step fails, what was already made stays in the fields, and DropTarget or the
        // destructor frees it.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            if (error) *error = std::string("cannot create ") + what + ": " + SDL_GetError();
            return false;
        }
        // A surface with an alpha channel is blended by default when blitted. With blending off,
        // Show copies the pixels to the window exactly as they were painted.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            if (error)
                *error = std::string("cannot create the software renderer: ") + SDL_GetError();
            return false;
        }
        MakePainter();
        return true;
    }

    void MakePainter() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // The initializer is positional and must follow the field order of PainterConfig.
        render::PainterConfig painterConfig{config.fontPath, config.emojiFontPath,
                                            config.fallbackFontPaths, config.textCacheEntries};
        painter = std::make_unique<Painter>(renderer, painterConfig);
    }

    // A window's canvas follows the window's size; a new one starts blank.
    void FollowWindow() {
        // Does nothing offscreen (no window) or with a GPU renderer (no surface); only the
        // software canvas has a size of its own to keep in step.
        if (!window || !surface) return;
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        if (!shown || (shown->w == surface->w && shown->h == surface->h)) return;
        // This drops the painter along with its texture caches, since those belong to the old
        // renderer, so the first frame after a resize has to build them again.
        DropTarget();
        std::string error;
        if (!MakeTarget(shown->w, shown->h, "the window's canvas", &error)) Log::Error(error);
        haveLast = false;
        forceDraw = true;
    }

    // Copies the painted rectangles (all: nullptr) to the screen.
    void Show(const std::vector<SDL_Rect>* rects) {
        // Handles three targets: offscreen there is nothing to show, a GPU renderer presents its
        // whole back buffer whatever rects says, and a canvas is blitted to the window's surface.
        if (!window) return;
        if (!surface) {
            SDL_RenderPresent(renderer);
            return;
        }
        // SDL queues drawing commands; without the flush the surface could still lack the latest
        // ones when it is blitted.
        SDL_RenderFlush(renderer);
        // Fetched anew each time because SDL invalidates the window surface when the window is
        // resized.
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        if (!shown || shown->w != surface->w || shown->h != surface->h) {
            forceDraw = true;  // resized since: the next frame paints the new size
            return;
        }
        if (!rects) {
            SDL_BlitSurface(surface, nullptr, shown, nullptr);
            SDL_UpdateWindowSurface(window);
            return;
        }
        for (const SDL_Rect& r : *rects) {
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // it gets a copy and the list stays intact for the update call below.
            SDL_Rect at = r;
            SDL_BlitSurface(surface, &r, shown, &at);
        }
        SDL_UpdateWindowSurfaceRects(window, rects->data(), static_cast<int>(rects->size()));
    }

    // FollowWindow comes first because it may replace the renderer whose size is read next.
    // Without a renderer the stored output size is 0 x 0, while Screen keeps its last valid size.
    // Screen::SetSize is called only when the size really changed.
    void SyncScreen() {
        FollowWindow();
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        outputW = w;
        outputH = h;
        if (w > 0 && h > 0 && (Screen::width() != w || Screen::height() != h))
            Screen::SetSize(w, h);
    }

    // Screen space (pixels, y up) to the target's rows.
    SDL_FPoint ToPixels(Vec2 screen) const {
        // With an output height of 600, screen y 450 becomes row 150.
        return {screen.x, static_cast<float>(outputH) - screen.y};
    }

    // Scales from window units to output pixels, then flips y. In a 400 x 300 window with an 800 x
    // 600 output, the point (100, 50) becomes (200, 600 - 100) = (200, 500). It needs a window,
    // which PumpEvents has checked.
    Vec2 WindowToScreen(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = ww > 0 ? static_cast<float>(outputW) / ww : 1.f;
        float sy = wh > 0 ? static_cast<float>(outputH) / wh : 1.f;
        return {x * sx, outputH - y * sy};
    }

    // Only a change is passed on, so being hidden and minimized in a row pauses the game once.
    // SetFocused follows the same rule.
    void SetPaused(bool value) {
        if (paused == value) return;
        paused = value;
        Runtime::SendApplicationPause(value);
    }
    void SetFocused(bool value) {
        if (focused == value) return;
        focused = value;
        Runtime::SendApplicationFocus(value);
    }

    // What an object hands its children in the canvas walk: its world matrix,
    // its CanvasGroup alpha and the screen clip of the masks above and on it.
    // Carried down the walk so each object costs its own step, not its depth.
    struct Level {
        // Tells WalkLayer whose level this is, so it can pop the stack back to an object's parent.
        const GameObject* object = nullptr;
        Affine2D world;
        float alpha = 1;
        bool clipped = false;  // clip: screen pixels, y up
        Rect clip;
    };
    std::vector<Level> levels;
    // Null for a screen-space layer, whose world coordinates already are screen pixels. It is also
    // null when a world-space layer finds no main camera, and the coordinates then pass through
    // unchanged.
    Camera* worldSpaceCamera = nullptr;  // the layer's root canvas is in world space

    Vec2 LayerToScreen(Vec2 world) const {
        if (worldSpaceCamera) return worldSpaceCamera->WorldToScreenPoint(world).xy();
        return world;
    }

    // The first rectangle becomes the clip and later ones can only shrink it. Disjoint ones give a
    // zero size, not a negative one: x ranges 0 to 100 and 150 to 200 give x0 = 150, x1 = 100 and
    // width 0. The clip still counts as set, so nothing becomes unclipped by accident.
    static void Intersect(bool& clipped, Rect& clip, const Rect& r) {
        if (!clipped) {
            clip = r;
            clipped = true;
            return;
        }
        float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }

    // The level of an object above the walked layer, from the object itself.
    static Level Above(const GameObject& object) {
        // Climbs the whole parent chain, which Below avoids, so WalkLayer uses it only when no
        // level of the parent is on the stack.
        Level level;
        level.object = &object;
        level.world = object.transform().LocalToWorld();
        level.alpha = CanvasGroup::EffectiveAlpha(object);
        for (const GameObject* o = &object; o; o = o->parent()) {
            auto* mask = o->GetComponent<Mask>();
            auto* mrt = dynamic_cast<RectTransform*>(&o->transform());
            if (mask && mask->enabled() && mrt)
                Intersect(level.clipped, level.clip, mrt->ScreenRect());
        }
        return level;
    }

    // The level of a walked object below its parent's; mask: its enabled Mask.
    Level Below(const Level& parent, const GameObject& object, bool mask) {
        // Starts as a copy of the parent's level, so an object without an enabled CanvasGroup or
        // Mask passes the alpha and the clip on unchanged.
        Level level = parent;
        level.object = &object;
        level.world = parent.world * object.transform().LocalMatrix();
        float groups = 1;
        bool any = false, ignoreParents = false;
        for (auto* g : object.GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            any = true;
            groups *= g->alpha;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
        // Several enabled groups on one object multiply. With the parent at 0.5 and a group of 0.8
        // the result is 0.4, or 0.8 if one of the object's enabled groups ignores its parents.
        if (any) level.alpha = ignoreParents ? groups : groups * parent.alpha;
        if (mask)
            if (auto* rt = dynamic_cast<const RectTransform*>(&object.transform())) {
                // The clip is an axis-aligned rectangle, so a turned mask clips to the bounding
                // box of its four corners: a 100 x 100 mask turned by 45 degrees lets through a
                // box about 141 pixels wide.
                Rect r = rt->rect();
                Vec2 c[4] = {LayerToScreen(level.world.Apply({r.x, r.y})),
                             LayerToScreen(level.world.Apply({r.x, r.yMax()})),
                             LayerToScreen(level.world.Apply({r.xMax(), r.yMax()})),
                             LayerToScreen(level.world.Apply({r.xMax(), r.y}))};
                float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
                for (auto& p : c) {
                    x0 = std::min(x0, p.x);
                    x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y);
                    y1 = std::max(y1, p.y);
                }
                Intersect(level.clipped, level.clip, Rect{x0, y0, x1 - x0, y1 - y0});
            }
        return level;
    }

    // The clip in target pixels; false when nothing inside it shows.
    bool ClipOf(const Level& parent, render::DrawStep& step) const {
        if (!parent.clipped) return true;
        const Rect& clip = parent.clip;
        // Rounds outwards, so pixels the mask covers partly stay visible, and flips y. With an
        // output height of 600 and a clip from y 100.5 to 200.2, the top row is 600 - 201 = 399
        // and the bottom is 600 - 100 = 500.
        int x0 = static_cast<int>(std::floor(clip.x)),
            x1 = static_cast<int>(std::ceil(clip.xMax()));
        int top = outputH - static_cast<int>(std::ceil(clip.yMax()));
        int bottom = outputH - static_cast<int>(std::floor(clip.y));
        x0 = std::max(x0, 0);
        top = std::max(top, 0);
        x1 = std::min(x1, outputW);
        bottom = std::min(bottom, outputH);
        // After clamping to the target, nothing remains for a mask that is off screen or empty,
        // and the caller leaves the step out.
        if (x1 <= x0 || bottom <= top) return false;
        step.clipped = true;
        step.clip = {x0, top, x1 - x0, bottom - top};
        return true;
    }

    // Sprites enter the list before the canvas layers and so are painted beneath them. Without a
    // main camera there is no way to place them, and none are listed.
    void WalkSprites(render::DrawList& frame) {
        Camera* camera = Camera::main();
        if (!camera) return;
        sprites.clear();
        for (auto* s : FindObjectsOfType<SpriteRenderer>())
            if (s->isActiveAndEnabled()) sprites.push_back(s);
        // The stable sort keeps sprites of equal sortingOrder in the order they were found, so
        // their overlap does not depend on how the sort moves equal elements.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        for (auto* s : sprites) {
            float hw = s->size.x / 2, hh = s->size.y / 2;
            auto& t = s->transform();
            auto toPixels = [&](float x, float y) {
                Vec2 world = t.TransformPoint({x, y});
                Vec3 screen = camera->WorldToScreenPoint(Vec3(world.x, world.y, 0));
                return ToPixels({screen.x, screen.y});
            };
            // A flip swaps the edges the quad is built from. With a width of 4, l is -2 and r is
            // 2; with flipX, l is 2 and r is -2, so the picture's left side lands on the right.
            float l = s->flipX ? hw : -hw, r = -l, b = s->flipY ? hh : -hh, u = -b;
            auto& step = frame.Next();
            step.kind = render::DrawStep::Kind::Picture;
            step.quad = Quad::FromCorners(toPixels(l, b), toPixels(l, u), toPixels(r, b), s->size.x,
                                          s->size.y);
            step.content = s->sprite;
            step.color = s->color;
            frame.Commit();
        }
    }

    // The clip comes from the parent's level and the placement and alpha from the object's own, so
    // a mask cuts its children but not its own graphic. A graphic that is neither Image nor Text,
    // or has no RectTransform, is left out.
    void WalkGraphic(Graphic& graphic, const Level& parent, const Level& own,
                     render::DrawList& frame) {
        auto* image = dynamic_cast<Image*>(&graphic);
        auto* text = image ? nullptr : dynamic_cast<Text*>(&graphic);
        if (!image && !text) return;
        auto* rt = dynamic_cast<RectTransform*>(&graphic.transform());
        if (!rt) return;
        auto& step = frame.Next();
        // Returns before Commit, relying on the list to count only committed steps.
        if (!ClipOf(parent, step)) return;
        Rect r = rt->rect();
        auto px = [&](float x, float y) {
            return ToPixels(LayerToScreen(own.world.Apply({x, y})));
        };
        // Three corners fix the quad even when it is turned or scaled. The width and height stay
        // in local units, so the painter can work in the rectangle's own measure.
        step.quad = Quad::FromCorners(px(r.x, r.y), px(r.x, r.yMax()), px(r.xMax(), r.y), r.width,
                                      r.height);
        step.color = graphic.color;
        // The group alpha fades the colour first and a Selectable's tint multiplies the result, so
        // colour alpha 0.8, group 0.5 and tint 0.5 end at 0.2.
        step.color.a *= own.alpha;
        if (auto it = tints.find(&graphic); it != tints.end())
            step.color = Multiply(step.color, it->second);
        if (image) {
            step.kind = render::DrawStep::Kind::Picture;
            step.content = image->sprite;
            step.fill.filled = image->type == ImageType::Filled;
            step.fill.method = image->fillMethod;
            step.fill.amount = image->clampedFillAmount();
            step.fill.origin = image->fillOrigin;
            step.fill.clockwise = image->fillClockwise;
            step.preserveAspect = image->preserveAspect;
        } else {
            step.kind = render::DrawStep::Kind::Text;
            step.content = text->text;
            step.style.fontSize = text->fontSize;
            step.style.alignment = text->alignment;
            step.style.fontStyle = text->fontStyle;
            step.style.wrap = text->wrap;
            step.style.bestFit = text->bestFit;
            step.style.minSize = text->minSize;
            step.style.lineSpacing = text->lineSpacing;
        }
        frame.Commit();
    }

    // Whether the layer goes through the camera is decided by its root canvas, so a nested canvas
    // follows the one it sits in.
    void WalkLayer(Canvas& layer, render::DrawList& frame) {
        worldSpaceCamera = nullptr;
        if (RectTransform* lrt = layer.rectTransform())
            if (Canvas* root = lrt->rootCanvas();
                root && root->renderMode == RenderMode::WorldSpace)
                worldSpaceCamera = Camera::main();
        levels.clear();
        layer.ForEachInDrawOrder([&](GameObject& object) {
            // Depth first: the parent's level is on the stack, its later siblings' popped.
            const GameObject* parentObject = object.parent();
            while (!levels.empty() && levels.back().object != parentObject) levels.pop_back();
            // Reached for the first object and whenever the parent has no level on the stack. The
            // parent's level is then worked out in full; an object without a parent starts from a
            // default level.
            if (levels.empty()) levels.push_back(parentObject ? Above(*parentObject) : Level{});
            auto* mask = object.GetComponent<Mask>();
            bool masking = mask && mask->enabled();
            levels.push_back(Below(levels.back(), object, masking));
            // The object's level is already pushed at this point, so a mask with a hidden graphic
            // still clips its children.
            if (masking && !mask->showMaskGraphic) return;
            // Taken after the push, because growing the vector could move the levels and leave an
            // earlier reference dangling.
            const Level& parent = levels[levels.size() - 2];
            for (auto* graphic : object.GetComponents<Graphic>())
                if (graphic->isActiveAndEnabled())
                    WalkGraphic(*graphic, parent, levels.back(), frame);
        });
    }

    // The open scenes as drawing steps, in paint order; draws nothing.
    void Walk(render::DrawList& frame) {
        // Must come first: the frame's size and each conversion to pixels below use the output
        // size it refreshes.
        SyncScreen();
        Color background = config.background;
        if (Camera* camera = Camera::main()) background = camera->backgroundColor;
        // The steps hold sprite names only, and a name may stand for another picture after a new
        // registration, so the picture map's version is recorded with the frame.
        frame.Clear(outputW, outputH, background, PictureMap::Version());
        WalkSprites(frame);

        // Filled before the layers are walked, because WalkGraphic looks its graphic up here. If
        // two selectables share a graphic, the one found later sets the tint.
        tints.clear();
        for (auto* selectable : FindObjectsOfType<Selectable>())
            if (auto* g = selectable->graphic()) tints[g] = selectable->CurrentTint();

        for (Canvas* layer : Canvas::SortedLayers()) WalkLayer(*layer, frame);
    }

    // Whether the frame's first step paints every pixel opaquely (a screen's
    // backdrop), so clearing before it would be wasted.
    static bool Backdrop(const render::DrawList& frame) {
        if (frame.size() == 0) return false;
        const auto& step = frame[0];
        const Quad& q = step.quad;
        // Empty content means a plain rectangle. It must have full alpha after conversion to
        // bytes, no clip, and no fill that leaves part of it out.
        bool plain = step.kind == render::DrawStep::Kind::Picture && step.content.empty() &&
                     !step.clipped && render::ToSdl(step.color).a == 255 &&
                     (!step.fill.filled || step.fill.amount >= 1);
        // Only an unturned quad qualifies, since the test below compares just two opposite
        // corners; taking the minimum and maximum makes it hold for flipped quads too.
        if (!plain || std::fabs(q.ex.y) > 1e-4f || std::fabs(q.ey.x) > 1e-4f) return false;
        SDL_FPoint a = q.At(0, 0), b = q.At(q.width, q.height);
        // Edges are floored to whole pixels: on a target 800 wide, a right edge at 800.4 covers
        // it, while 799.9 floors to 799 and the frame is cleared as usual.
        return std::floor(std::min(a.x, b.x)) <= 0 && std::floor(std::min(a.y, b.y)) <= 0 &&
               std::floor(std::max(a.x, b.x)) >= frame.width() &&
               std::floor(std::max(a.y, b.y)) >= frame.height();
    }

    void Paint(const render::DrawList& frame) {
        auto bg = render::ToSdl(frame.background());
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        // Only a kept canvas may skip the clear. The back buffer of a GPU renderer has no defined
        // contents after a present, so it is cleared for each frame.
        if (!keepsCanvas() || !Backdrop(frame)) SDL_RenderClear(renderer);
        bool clipped = false;
        SDL_Rect clip{};
        for (size_t i = 0; i < frame.size(); ++i) {
            const auto& step = frame[i];
            // The clip is set only where it differs from the previous step's, so a run of steps
            // under the same mask shares one change of state.
            if (step.clipped != clipped ||
                (clipped && (step.clip.x != clip.x || step.clip.y != clip.y ||
                             step.clip.w != clip.w || step.clip.h != clip.h))) {
                clipped = step.clipped;
                clip = step.clip;
                SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
            }
            PaintStep(step);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void PaintStep(const render::DrawStep& step) {
        if (step.kind == render::DrawStep::Kind::Picture)
            painter->Picture(step.quad, step.content, step.color, step.fill, step.preserveAspect);
        else
            painter->TextBlock(step.quad, step.content, step.style, step.color);
    }

    // Paints only the given rectangles of the frame, over what the canvas holds.
    void PaintRects(const render::DrawList& frame, const std::vector<SDL_Rect>& rects) {
        // Each rectangle is rebuilt from the background up: it is filled, then the steps that
        // touch it are painted in list order, so overlaps and translucent colours come out as in a
        // full paint.
        auto bg = render::ToSdl(frame.background());
        for (const SDL_Rect& r : rects) {
            SDL_RenderSetClipRect(renderer, &r);
            // The background must replace the old pixels, not blend with them. Blending is
            // switched on again before the steps, since the mode set in MakePainter is what
            // translucent shapes depend on.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer, &r);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            for (size_t i = 0; i < frame.size(); ++i) {
                const auto& step = frame[i];
                const SDL_Rect& at = render::Damage::Of(step, extentOf).rect;
                if (!SDL_HasIntersection(&at, &r)) continue;
                // A step may change only what lies both in the damaged rectangle and in its own
                // mask. If the two do not meet, it is skipped.
                SDL_Rect clip = r;
                if (step.clipped && !SDL_IntersectRect(&step.clip, &r, &clip)) continue;
                SDL_RenderSetClipRect(renderer, &clip);
                PaintStep(step);
            }
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void Painted() {
        // Swapping avoids copying the list. Afterwards current holds an older frame, which the
        // next Walk clears before filling it.
        std::swap(current, last);
        haveLast = true;
        forceDraw = false;
        ++drawnFrames;
    }

    // Paints the walked frame and keeps it as the last one drawn.
    void PaintCurrent() {
        Paint(current);
        Painted();
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The runtime's callbacks hold a pointer to this object, so they must be removed before it goes.
Renderer::~Renderer() {
    Uninstall();
}

std::string Renderer::DefaultFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::string Renderer::DefaultEmojiFontPath() {
    return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

std::vector<std::string> Renderer::DefaultFallbackFontPaths() {
    return {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
}

// Returns nullptr on failure with the reason in error, if given. Leaving early destroys the partly
// filled Impl, whose destructor releases what had been started up to then.
std::unique_ptr<Renderer> Renderer::Create(const RendererConfig& config, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Renderer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    if (impl->config.fontPath.empty()) impl->config.fontPath = DefaultFontPath();
    if (impl->config.emojiFontPath.empty()) impl->config.emojiFontPath = DefaultEmojiFontPath();
    if (impl->config.fallbackFontPaths.empty())
        impl->config.fallbackFontPaths = DefaultFallbackFontPaths();
    // A size of zero or less becomes 1, since neither a window nor a surface can be made without
    // pixels.
    int width = std::max(config.width, 1), height = std::max(config.height, 1);

    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    impl->ttfInit = true;

    if (config.window) {
        // SDL quietly falls back to its offscreen driver without a display: a
        // window nobody sees. Only a driver asked for by name may be one of those.
        const char* forced = SDL_getenv("SDL_VIDEODRIVER");
        // A variable that is set but empty counts as not named, so the display checks still apply.
        bool named = forced && *forced;
        if (!named && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
            return fail("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(std::string("no display available (") + SDL_GetError() + ")");
        impl->videoInit = true;
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!named && (driver == "offscreen" || driver == "dummy"))
            return fail("no display available (SDL found only its " + driver + " video driver)");
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // A portrait window taller than the screen would open cut off.
            float fit = std::min({1.f, usable.w * 0.95f / width, usable.h * 0.95f / height});
            // Both sides shrink by the same factor, never above 1. A 960 x 2000 request on a
            // usable area of 1920 x 1000 gets 950 / 2000 = 0.475, so about 456 x 950.
            width = std::max(1, static_cast<int>(width * fit));
            height = std::max(1, static_cast<int>(height * fit));
        }
        impl->window =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
        // A GPU draws a frame for little CPU; a software OpenGL driver draws the
        // whole window on the CPU for each frame and copies it out, so there
        // the frame is kept on a canvas in software and only what changed is
        // painted and copied to the window.
        if (!OpenGlIsSoftware()) {
            Uint32 flags =
                SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
            SDL_RendererInfo info;
            if (impl->renderer && SDL_GetRendererInfo(impl->renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE)) {
                // SDL does not allow a window to have both a renderer and a window surface, so
                // this one must go before the canvas path below. A renderer that could not be
                // created takes the same path.
                SDL_DestroyRenderer(impl->renderer);
                impl->renderer = nullptr;
            }
        }
        if (!impl->renderer) {
            // The window system's own framebuffer, not one drawn through OpenGL.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_Surface* shown = SDL_GetWindowSurface(impl->window);
            std::string why;
            if (!shown) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
            // The canvas takes the size of the surface SDL really gave, which may differ from the
            // size asked for; Show copies only between equal sizes.
            if (!impl->MakeTarget(shown->w, shown->h, "the window's canvas", &why))
                return fail(why);
        }
        // Renderer attempts may hide and show the window; those are not the player's.
        SDL_PumpEvents();
        // Because the pending window events are thrown away, a window that opened minimized would
        // go unnoticed, so that state is read from the window's flags next.
        SDL_FlushEvent(SDL_WINDOWEVENT);
        impl->minimized = (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_MINIMIZED) != 0;
    } else {
        std::string why;
        if (!impl->MakeTarget(width, height, "an offscreen surface", &why)) return fail(why);
    }
    // MakeTarget has already made a painter for a canvas; only the GPU path still lacks one here.
    if (!impl->painter) impl->MakePainter();
    // Gives Screen its real size before the first frame, so layout does not have to wait for a
    // draw.
    impl->SyncScreen();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Calling it again has no effect. The callbacks capture this, and their keys are kept so that
// Uninstall can remove exactly these.
void Renderer::Install() {
    if (impl_->installed) return;
    impl_->installed = true;
    impl_->pumpKey = Runtime::frameStarted.Add([this] { PumpEvents(); });
    Input::Install();
    impl_->drawKey = Runtime::frameRendering.Add([this] { DrawFrame(); });
    // A new scene is drawn even if it happens to look like the last frame.
    impl_->loadedKey = SceneManager::sceneLoaded.Add([this](Scene&) { impl_->forceDraw = true; });
    impl_->unloadedKey =
        SceneManager::sceneUnloaded.Add([this](Scene&) { impl_->forceDraw = true; });
}

void Renderer::Uninstall() {
    if (!impl_ || !impl_->installed) return;
    impl_->installed = false;
    Runtime::frameStarted.Remove(impl_->pumpKey);
    Runtime::frameRendering.Remove(impl_->drawKey);
    SceneManager::sceneLoaded.Remove(impl_->loadedKey);
    SceneManager::sceneUnloaded.Remove(impl_->unloadedKey);
}

// Empties the whole queue in one call. An offscreen renderer has no window and takes no events.
void Renderer::PumpEvents() {
    auto& d = *impl_;
    if (!d.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Input, exposure and resizing always draw the next frame.
        d.forceDraw = true;
        switch (e.type) {
            case SDL_QUIT:
                Runtime::RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Updates Screen at once, so the rest of this frame already sees the new
                        // size.
                        d.SyncScreen();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        d.minimized = true;
                        // Focus is reported lost before the pause. Coming back is in two parts:
                        // being restored or shown ends the pause, while focus returns only with
                        // its own event, which also ends the pause by itself.
                        d.SetFocused(false);
                        d.SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        d.minimized = false;
                        d.SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        d.minimized = false;
                        d.SetPaused(false);
                        d.SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        d.SetFocused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Input::SetPointer(d.WindowToScreen(e.button.x, e.button.y),
                                      e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                Input::MovePointer(d.WindowToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                Input::Scroll({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Repeats are dropped, so a held key is pressed once until it is released.
                // Characters repeated while typing still arrive as SDL_TEXTINPUT.
                if (e.key.repeat) break;
                if (auto key = MapKey(e.key.keysym.sym)) {
                    if (e.type == SDL_KEYDOWN)
                        Input::PressKey(*key);
                    else
                        Input::ReleaseKey(*key);
                }
                break;
            case SDL_TEXTINPUT:
                Input::TypeText(e.text.text);
                break;
            default:
                break;
        }
    }
}

// A minimized window is not even walked. Otherwise the cheapest sufficient way is taken: nothing
// for an equal frame, the changed rectangles on a kept canvas, or the whole frame.
void Renderer::DrawFrame() {
    auto& d = *impl_;
    if (d.minimized || !d.renderer) return;
    d.Walk(d.current);
    ++d.walkedFrames;
    bool whole = d.config.drawAlways || d.forceDraw || !d.haveLast;
    // Returns without painting or presenting, and last stays valid because the shown picture has
    // not changed.
    if (!whole && d.current.SameAs(d.last)) return;
    // Painting over the previous picture works only where that picture survives, which a GPU back
    // buffer does not promise. When the damage is reported as full, control falls through to the
    // whole paint below.
    if (!whole && d.keepsCanvas()) {
        d.damage.Find(d.last, d.current, d.extentOf);
        if (!d.damage.full()) {
            d.PaintRects(d.current, d.damage.rects());
            // The swap makes this frame the one the next is compared with. The damaged rectangles
            // live in damage, not in the lists, so Show can still use them.
            d.Painted();
            ++d.partialFrames;
            d.Show(&d.damage.rects());
            return;
        }
    }
    d.PaintCurrent();
    d.Show(nullptr);
}

// Reads what the canvas holds without walking or painting. With a GPU renderer, or with no
// renderer, it returns an empty capture.
Capture Renderer::ShownFrame() {
    auto& d = *impl_;
    Capture capture;
    if (!d.renderer || !d.keepsCanvas()) return capture;
    capture.width = d.outputW;
    capture.height = d.outputH;
    capture.rgba.resize(static_cast<size_t>(capture.width) * capture.height * 4);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, capture.rgba.data(),
                             capture.width * 4) != 0)
        capture = {};
    return capture;
}

// Walks and paints the whole frame even if nothing changed or the window is minimized, then keeps
// it as the last frame, so the next DrawFrame compares against it.
Capture Renderer::CaptureFrame() {
    auto& d = *impl_;
    if (!d.renderer) return {};
    d.Walk(d.current);
    d.PaintCurrent();
    Capture capture;
    capture.width = d.outputW;
    capture.height = d.outputH;
    capture.rgba.resize(static_cast<size_t>(capture.width) * capture.height * 4);
    // Read before Show, because presenting leaves the back buffer undefined. The row length of
    // width * 4 bytes is the unpadded layout Capture::At expects. A failed read gives an empty
    // capture, but the painted frame is still shown.
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, capture.rgba.data(),
                             capture.width * 4) != 0) {
        capture = {};
    }
    d.Show(nullptr);
    return capture;
}

bool Renderer::Screenshot(const std::string& path, std::string* error) {
    Capture capture = CaptureFrame();
    if (capture.rgba.empty()) {
        if (error) *error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        return false;
    }
    // The surface borrows the capture's bytes without copying them, so capture must outlive it;
    // freeing the surface leaves the bytes alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(capture.rgba.data(), capture.width, capture.height, 32,
                                           capture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = std::string("cannot make the screenshot: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

void Renderer::WaitEvents(double seconds) {
    // Fractions of a millisecond are cut off, so 0.0005 seconds gives 0 and returns at once.
    int ms = static_cast<int>(seconds * 1000);
    if (ms <= 0) return;
    // Passing no event structure leaves the event in the queue for PumpEvents and only ends the
    // wait early. Without a window nothing can wake it, so it sleeps the full time.
    if (impl_->window)
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

bool Renderer::hasWindow() const {
    return impl_->window != nullptr;
}

bool Renderer::minimized() const {
    return impl_->minimized;
}

// Asks for the display the window is on now, so the answer can change when the window is moved. It
// gives 60 when there is no window, the query fails or SDL reports the rate as 0, meaning unknown.
int Renderer::refreshRate() const {
    if (!impl_->window) return 60;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

uint64_t Renderer::drawnFrames() const {
    return impl_->drawnFrames;
}

uint64_t Renderer::walkedFrames() const {
    return impl_->walkedFrames;
}

uint64_t Renderer::partialFrames() const {
    return impl_->partialFrames;
}

bool Renderer::keepsCanvas() const {
    return impl_->keepsCanvas();
}

// Width and height are in target pixels as of the last SyncScreen, not in window units.
int Renderer::width() const {
    return impl_->outputW;
}

int Renderer::height() const {
    return impl_->outputH;
}

}  // namespace engine
