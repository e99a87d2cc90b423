#pragma once
// ScriptRunner: plays a parsed Script against the running game, stepping the
// FrameLoop itself between and during commands.
//
// Time: `wait`, `wait-*` time-outs (10 s by default) and the click wait count
// seconds of the loop's clock, simulated when headless (one frame = 1/60 s),
// and not slowed by Time::timeScale, so a paused game cannot hang a script.
//
// Paths: the first segment names a scene (a loaded scene, or the persistent
// scene "DontDestroyOnLoad") and the rest are object names from that scene's
// roots; when no scene of that name holds the path, the first segment is a
// root object of any scene. Inactive objects are found.
//
// Input goes through engine::SimulatedInput and the EventSystem, as a mouse
// would: `click` (press then release), `press`, `release`, `drag PATH DX DY`
// (from the object's centre by DX, DY canvas units, y up) and `key`. A click,
// press or drag waits up to 2 s for its target to take it (object found and
// active, dispatcher enabled, button interactable, the object on top at its
// centre), then fails as refused with the reason. The runner then steps
// frames until the simulated input has been applied.
//
// Checks: `wait-text` waits for a visible Text whose text contains TEXT;
// `expect-text` compares the object's text exactly (its own Text or
// InputField, else its first active child Text); visible means active in the
// hierarchy with a combined CanvasGroup alpha above 0. `app-pause` raises
// focus lost then pause; `app-resume` raises resume then focus gained.
//
// A failure prints "FILE:LINE: ..." with what was seen and Run returns 1;
// the end of the script returns 0.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/FrameLoop.hpp"
#include "cli/Script.hpp"

namespace engine {
class GameObject;
}

namespace cli {

class ScriptRunner {
public:
    static constexpr double kDefaultTimeout = 10;
    static constexpr double kClickWait = 2;

    ScriptRunner(FrameLoop& loop, std::ostream& out, std::ostream& err);
    int Run(const Script& script);

private:
    bool Execute(const ScriptCommand& command, std::string& failure);
    bool WaitFor(double timeout, const std::function<bool()>& done);
    bool StepUntilInputApplied();
    bool WaitUntilTakesPointer(const std::string& path, bool click, engine::GameObject*& target,
                               std::string& reason);

    FrameLoop& loop_;
    std::ostream& out_;
    std::ostream& err_;
};

// The object at a script path, or nullptr (see above).
engine::GameObject* ResolveObjectPath(std::string_view path);
// Why a path does not resolve: the deepest part that does, and what it holds.
std::string DescribeMissingPath(std::string_view path);
// The open scenes' object trees: active flags, texts, buttons.
std::string DumpScenes();
// The text an expect-text compares for this object (empty optional: none).
std::optional<std::string> ObjectText(const engine::GameObject& object);
bool IsVisible(const engine::GameObject& object);

}  // namespace cli
