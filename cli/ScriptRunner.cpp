/*
 * Runs a parsed script against the live game and looks up, describes and tests the objects its
 * commands name. Run passes each command to Execute, which resolves the path, acts through
 * simulated input or checks state, and steps the FrameLoop whenever game time has to pass. Waiting
 * goes through WaitFor, which tests a condition between frames. A failed command leaves its reason
 * in a string that Run prints with the file and line, and nothing after it is run.
 */
#include "cli/ScriptRunner.hpp"

#include <ostream>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"

namespace cli {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Upper limit on the frames spent on one input, so that input which never finishes cannot hold the
// script forever.
constexpr int kMaxInputFrames = 10000;
constexpr size_t kMaxListed = 12;

// Drops empty parts, so "/Canvas//Title/" gives Canvas and Title. The parts are views into path,
// whose characters must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string JoinPath(const std::vector<std::string_view>& parts, size_t from, size_t to) {
    std::string path;
    for (size_t i = from; i < to; ++i) {
        if (i > from) path += '/';
        path += parts[i];
    }
    return path;
}

// Collects the loaded scenes and puts the persistent scene last, so that a lookup by scene name
// tries the others first.
std::vector<engine::Scene*> OpenScenes() {
    std::vector<engine::Scene*> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (auto* scene = SceneManager::GetSceneAt(i); scene && scene->isLoaded())
            scenes.push_back(scene);
    scenes.push_back(&SceneManager::PersistentScene());
    return scenes;
}

// Escapes quotes, backslashes and newlines, so a text with several lines still takes one line of a
// message or dump.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') quoted += '\\';
        if (ch == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += ch;
    }
    return quoted + "\"";
}

std::string Seconds(double seconds) {
    std::ostringstream s;
    s << seconds << " s";
    return s.str();
}

// Shows at most kMaxListed items and marks the rest with an ellipsis; an empty list reads "none".
template <class T>
std::string List(const std::vector<T>& items) {
    std::string text;
    for (size_t i = 0; i < items.size() && i < kMaxListed; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > kMaxListed) text += ", …";
    return text.empty() ? "none" : text;
}

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* o : objects) names.push_back(o->name());
    return names;
}

// Leaves out texts that are disabled, fully transparent or empty. wait-text searches exactly this
// list and prints it when it times out.
std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    for (auto* text : engine::FindObjectsOfType<engine::Text>())
        if (text->isActiveAndEnabled() && text->EffectiveColor().a > 0 && !text->text.empty())
            texts.push_back(text->text);
    return texts;
}

// Writes one line for the object and then its children, two spaces deeper per level. Inactive
// objects are listed and marked. An input field is named before a button and a text before a
// sprite, so an object that has both shows only the first.
void DumpObject(const GameObject& object, int depth, std::ostream& out) {
    out << std::string(depth * 2, ' ') << object.name();
    if (!object.activeSelf()) out << " (inactive)";
    if (auto* canvas = object.GetComponent<engine::Canvas>())
        out << " [canvas, order " << canvas->sortingOrder << "]";
    if (auto* field = object.GetComponent<engine::InputField>())
        out << " [input field" << (field->IsInteractable() ? "" : ", not interactable") << "]";
    else if (auto* button = object.GetComponent<engine::Button>())
        out << " [button" << (button->IsInteractable() ? "" : ", not interactable") << "]";
    if (auto* text = object.GetComponent<engine::Text>())
        out << " text=" << Quote(text->text);
    else if (auto* image = object.GetComponent<engine::Image>(); image && !image->sprite.empty())
        out << " sprite=" << Quote(image->sprite);
    out << "\n";
    // A destroyed child can still be in the list, so it is skipped.
    for (auto& child : object.children())
        if (!child->IsDestroyed()) DumpObject(*child, depth + 1, out);
}

}  // namespace

// Reads the path in two ways, first as a scene name followed by an object path, then as a path
// that starts at a root object. "Demo/Canvas/Button" searches scene Demo for "Canvas/Button";
// "Canvas/Button" finds root Canvas and then its child. A scene name alone gives no scene object,
// only a root of the same name if there is one. Returns null when neither reading matches.
GameObject* ResolveObjectPath(std::string_view path) {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    std::string rest = JoinPath(parts, 1, parts.size());
    if (!rest.empty()) {
        for (auto* scene : OpenScenes())
            if (scene->name() == parts[0])
                if (auto* found = scene->Find(rest)) return found;
    }
    for (auto* root : engine::AllRootObjects()) {
        if (root->IsDestroyed() || root->name() != parts[0]) continue;
        if (rest.empty()) return root;
        // Roots may share a name, so a root without the rest of the path does not end the search.
        if (auto* t = root->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

std::string DescribeMissingPath(std::string_view path) {
    auto parts = SplitPath(path);
    if (parts.empty()) return "an empty path";
    // The longest prefix that resolves, to say where the path leaves the tree.
    for (size_t n = parts.size() - 1; n >= 1; --n) {
        GameObject* found = ResolveObjectPath(JoinPath(parts, 0, n));
        // The first part is no root object, but it may be a scene name, which ResolveObjectPath
        // does not resolve by itself. parts[1] exists because n is at most the number of parts
        // minus one.
        if (!found && n == 1) {
            for (auto* scene : OpenScenes())
                if (scene->name() == parts[0])
                    return "no root object '" + std::string(parts[1]) + "' in scene '" +
                           scene->name() +
                           "' (roots: " + List(NamesOf(scene->GetRootGameObjects())) + ")";
        }
        if (found) {
            std::vector<std::string> children;
            for (auto& child : found->children())
                if (!child->IsDestroyed()) children.push_back(child->name());
            return "no object '" + std::string(parts[n]) + "' under '" + JoinPath(parts, 0, n) +
                   "' (children: " + List(children) + ")";
        }
    }
    std::vector<std::string> scenes;
    for (auto* scene : OpenScenes()) scenes.push_back(scene->name());
    return "no scene or root object named '" + std::string(parts[0]) +
           "' (scenes: " + List(scenes) + "; roots: " + List(NamesOf(engine::AllRootObjects())) +
           ")";
}

std::string DumpScenes() {
    std::ostringstream out;
    for (auto* scene : OpenScenes()) {
        auto roots = scene->GetRootGameObjects();
        // The persistent scene appears only when it holds something.
        if (scene == &SceneManager::PersistentScene() && roots.empty()) continue;
        out << "scene " << Quote(scene->name())
            << (scene == SceneManager::GetActiveScene() ? " (active)" : "") << "\n";
        for (auto* root : roots) DumpObject(*root, 1, out);
    }
    return out.str();
}

// The object's own text wins, then its input field's, then a text below it, so expect-text on a
// button can read its label. No value means that no such component was found, which differs from
// an empty text.
std::optional<std::string> ObjectText(const GameObject& object) {
    if (auto* text = object.GetComponent<engine::Text>()) return text->text;
    if (auto* field = object.GetComponent<engine::InputField>()) return field->text();
    if (auto* text = object.GetComponentInChildren<engine::Text>(false)) return text->text;
    if (auto* text = object.GetComponentInChildren<engine::Text>(true)) return text->text;
    return std::nullopt;
}

// Looks only at activity and canvas group alpha. An object that is covered or transparent by its
// own colour still counts as visible.
bool IsVisible(const GameObject& object) {
    return object.activeInHierarchy() && engine::CanvasGroup::EffectiveAlpha(object) > 0;
}

ScriptRunner::ScriptRunner(FrameLoop& loop, std::ostream& out, std::ostream& err)
    : loop_(loop), out_(out), err_(err) {}

int ScriptRunner::Run(const Script& script) {
    for (auto& command : script.commands) {
        std::string failure;
        // Checked before each command, so a quit fails the next line; after the last command it
        // does not change the result.
        if (engine::Runtime::QuitRequested())
            failure = "the game quit before this line";
        else if (Execute(command, failure))
            continue;
        err_ << script.fileName << ":" << command.line << ": " << command.source << ": " << failure
             << "\n";
        return 1;
    }
    return 0;
}

// Tests the condition before the time, so one that already holds costs no frame, and it is tested
// once more after the last step. The 1e-9 absorbs rounding: sixty frames of 1/60 s may add up to
// slightly less than 1, which would otherwise cost an extra frame.
bool ScriptRunner::WaitFor(double timeout, const std::function<bool()>& done) {
    double start = loop_.Now();
    while (true) {
        if (done()) return true;
        if (loop_.Now() - start >= timeout - 1e-9 || engine::Runtime::QuitRequested()) return false;
        loop_.Step();
    }
}

// Steps until the simulated input has been played out. Returns false on a quit, or if it is still
// not idle after kMaxInputFrames frames.
bool ScriptRunner::StepUntilInputApplied() {
    for (int i = 0; i < kMaxInputFrames && !engine::SimulatedInput::Idle(); ++i) {
        if (engine::Runtime::QuitRequested()) return false;
        loop_.Step();
    }
    return engine::SimulatedInput::Idle();
}

// Waits up to kClickWait for the object to be able to take the pointer, for example while a panel
// opens or something covers it. The path is resolved again on each try, because the object may
// appear or be replaced between frames. target and reason keep the state of the last try, so a
// refusal gives the latest cause.
bool ScriptRunner::WaitUntilTakesPointer(const std::string& path, bool click, GameObject*& target,
                                         std::string& reason) {
    auto ready = [&] {
        target = ResolveObjectPath(path);
        if (!target) {
            reason = DescribeMissingPath(path);
            return false;
        }
        if (!target->activeInHierarchy()) {
            reason = "the object is inactive";
            return false;
        }
        auto* dispatcher = engine::EventSystem::current();
        if (!dispatcher || !dispatcher->isActiveAndEnabled()) {
            // The second search, with true, tells a disabled dispatcher from one that does not
            // exist.
            reason = engine::FindObjectOfType<engine::EventSystem>(true)
                         ? "the input dispatcher is disabled"
                         : "there is no input dispatcher (EventSystem)";
            return false;
        }
        if (auto* selectable = target->GetComponent<engine::Selectable>();
            selectable && !selectable->IsInteractable()) {
            reason = "the button is not interactable";
            return false;
        }
        auto point = engine::SimulatedInput::ClickPoint(*target);
        if (!point) {
            reason = "the object has no rectangle on screen";
            return false;
        }
        GameObject* top = engine::EventSystem::RaycastTop(*point);
        if (!top) {
            reason = "nothing that takes the pointer is at its centre";
            return false;
        }
        // A click needs a click handler; press and drag begin with the pointer going down.
        GameObject* taker =
            click ? engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(top)
                  : engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(top);
        // Accepts a hit on the target itself, on something whose events the target handles, or on
        // a descendant. The label Canvas/Button/Text on top of Canvas/Button therefore does not
        // count as covering it.
        if (top != target && taker != target && !top->transform().IsChildOf(target->transform())) {
            reason = "covered by '" + top->Path() + "'";
            return false;
        }
        return true;
    };
    return WaitFor(kClickWait, ready);
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& failure) {
    using K = CommandKind;
    // Zero means that no time-out was given, so an explicit 0 in the script also gets the default.
    double timeout = c.seconds > 0 ? c.seconds : kDefaultTimeout;
    auto find = [&](GameObject*& object) {
        object = ResolveObjectPath(c.path);
        if (!object) failure = DescribeMissingPath(c.path);
        return object != nullptr;
    };
    auto input = [&] {
        if (StepUntilInputApplied()) return true;
        failure = "the game quit while the input was applied";
        return false;
    };
    GameObject* object = nullptr;
    std::string reason;
    switch (c.kind) {
        case K::Wait: {
            double start = loop_.Now();
            // Headless, "wait 0.5" runs 30 frames of 1/60 s and "wait 0" runs none. A quit ends
            // the wait without failing it; Run then reports the quit at the next line, if there is
            // one.
            while (loop_.Now() - start < c.seconds - 1e-9 && !engine::Runtime::QuitRequested())
                loop_.Step();
            return true;
        }
        case K::WaitScene:
            if (WaitFor(timeout, [&] {
                    auto* scene = SceneManager::GetSceneByName(c.path);
                    return scene && scene->isLoaded();
                }))
                return true;
            {
                std::vector<std::string> loaded;
                for (auto* scene : OpenScenes())
                    if (scene != &SceneManager::PersistentScene()) loaded.push_back(scene->name());
                failure = "timed out after " + Seconds(timeout) +
                          " (loaded scenes: " + List(loaded) + ")";
            }
            return false;
        case K::WaitText:
            if (WaitFor(timeout, [&] {
                    // Matches any part of a text, so waiting for "Clicked 1" also accepts "Clicked
                    // 12".
                    for (auto& text : VisibleTexts())
                        if (text.find(c.text) != std::string::npos) return true;
                    return false;
                }))
                return true;
            {
                std::vector<std::string> seen;
                for (auto& text : VisibleTexts()) seen.push_back(Quote(text));
                failure =
                    "timed out after " + Seconds(timeout) + " (visible texts: " + List(seen) + ")";
            }
            return false;
        case K::Click:
        case K::Press:
        case K::Drag:
            if (!WaitUntilTakesPointer(c.path, c.kind == K::Click, object, reason)) {
                failure = std::string(c.kind == K::Click   ? "click"
                                      : c.kind == K::Press ? "press"
                                                           : "drag") +
                          " refused: " + reason;
                return false;
            }
            if (c.kind == K::Click) {
                engine::SimulatedInput::Click(*object);
            } else if (c.kind == K::Press) {
                engine::SimulatedInput::Press(*object);
            } else {
                // DX and DY are in canvas units and the drag works in screen units. With a scale
                // factor of 2, a DX of 50 moves the pointer by 100. The scale stays 1 when no root
                // canvas is found.
                float scale = 1;
                if (auto* canvas = engine::Canvas::Of(*object))
                    if (auto* rect = canvas->rectTransform())
                        if (auto* root = rect->rootCanvas()) scale = root->scaleFactor();
                // The click point can be dereferenced untested because WaitUntilTakesPointer has
                // just found one and no frame has run since.
                engine::Vec2 from = *engine::SimulatedInput::ClickPoint(*object);
                engine::SimulatedInput::Drag(*object, from + engine::Vec2{c.dx, c.dy} * scale);
            }
            return input();
        case K::Release:
            // Release does not wait and does not check for covering; the object only has to exist,
            // or the command fails at once.
            if (!find(object)) return false;
            engine::SimulatedInput::Release(*object);
            return input();
        case K::Key:
            // A name ParseKeyCode does not know becomes KeyCode::None. ParseScript rejects unknown
            // names beforehand only if it was given a key check.
            engine::SimulatedInput::Key(
                engine::ParseKeyCode(c.text).value_or(engine::KeyCode::None));
            return input();
        case K::ExpectText: {
            if (!find(object)) return false;
            auto text = ObjectText(*object);
            if (!text) {
                failure = "the object has no text";
                return false;
            }
            // Compares the whole text, unlike wait-text, and looks only at the current frame. A
            // script that needs time for a change has to wait first.
            if (*text == c.text) return true;
            failure = "expected " + Quote(c.text) + ", saw " + Quote(*text);
            return false;
        }
        case K::ExpectVisible:
            if (!find(object)) return false;
            if (IsVisible(*object)) return true;
            // An active object can fail IsVisible only through its alpha. Otherwise activeSelf
            // tells whether the object itself or a parent is switched off.
            failure = object->activeInHierarchy()
                          ? "the object is hidden (its canvas group alpha is 0)"
                          : "the object is hidden (inactive" +
                                std::string(object->activeSelf() ? " through a parent" : "") + ")";
            return false;
        case K::ExpectHidden:
            // A missing object is a failure, not a hidden one, so a mistyped path cannot pass.
            if (!find(object)) return false;
            if (!IsVisible(*object)) return true;
            failure = "the object is visible";
            return false;
        case K::Screenshot:
            if (loop_.Screenshot(c.path, &reason)) {
                out_ << "screenshot: " << c.path << "\n";
                return true;
            }
            failure = "screenshot failed: " + reason;
            return false;
        case K::Dump:
            out_ << DumpScenes() << std::flush;
            return true;
        case K::AppPause:
            // Focus is lost before the pause and comes back after it on resume, so the two
            // commands mirror each other. The step after each lets the game run one frame in its
            // new state.
            engine::Runtime::SendApplicationFocus(false);
            engine::Runtime::SendApplicationPause(true);
            loop_.Step();
            return true;
        case K::AppResume:
            engine::Runtime::SendApplicationPause(false);
            engine::Runtime::SendApplicationFocus(true);
            loop_.Step();
            return true;
    }
    failure = "unknown command";
    return false;
}

}  // namespace cli
