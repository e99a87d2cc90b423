/*
 * Builds a complete panel scene in code whenever the scene manager runs the registered builder.
 * One root object carries the machine, the back key catcher and the stack label, with the state
 * objects and the canvas beneath it. Buttons show no panel themselves: they hand a state to the
 * machine, or ask the machine or the exit state to close. The states are made before the widgets
 * because click handlers capture their pointers; the states' own pointers to panels and labels are
 * filled in afterwards, before the builder returns.
 */
#include "ui/PanelsDemo.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiObjects.hpp"
#include "ui/MenuPanelStates.hpp"
#include "ui/MenuState.hpp"
#include "ui/PhysicalClicksCatcher.hpp"
#include "ui/ScreenHelpers.hpp"
#include "ui/StateMachine.hpp"

namespace ui {
namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::UiRect;

// Serves both as the registration key and as the root object's name, so changing it also changes
// the first part of the object paths that scripts use.
constexpr const char* SceneName = "Panels";
const Color Backdrop = Color::Rgb(28, 36, 58);
const Color Dim = Color::Rgb(0, 0, 0, 140);
const Color BoxColor = Color::Rgb(52, 66, 104);
const Color Light = Color::Rgb(240, 240, 230);

// Shows the machine's open states, bottom first, after each frame's changes.
class StackLabel : public engine::Component {
public:
    StateMachine::StateMachine* machine = nullptr;
    engine::Text* label = nullptr;

    void LateUpdate() override {
        if (!machine || !label) return;
        std::string text;
        // The text is rebuilt from nothing each frame. A null entry is skipped together with its
        // separator, so Menu, null, Info reads "Menu > Info".
        for (const auto& state : machine->states)
            if (state) text += (text.empty() ? "" : " > ") + state->name();
        label->text = text;
    }
};

template <class State>
State& MakeState(engine::Transform& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent).AddComponent<State>();
}

// The handler stays in the button's click list and runs long after the builder has returned, so
// callers capture pointers by value and never references to their locals.
engine::Button& MakeButton(engine::Transform& parent, const std::string& name, Vec2 position,
                           const std::string& label, std::function<void()> onClick) {
    auto& button = engine::ui::MakeButton(parent, name, UiRect::Centered(position, {300, 80}),
                                          label, "button", 30);
    button.onClick.Add(std::move(onClick));
    return button;
}

// A full-screen dimmed panel with a box: the panel takes the clicks meant for
// what lies under it. It comes to the front when shown.
struct Panel {
    // The object to show and hide, while `box` is the parent for the panel's own buttons. Both
    // only refer to scene objects and own nothing.
    engine::GameObject& panel;
    engine::Transform& box;
};

Panel MakePanel(engine::Transform& canvas, const std::string& name, const std::string& title,
                Vec2 boxPosition = {0, -40}) {
    auto& panel = engine::ui::MakePanel(canvas, name, UiRect::Fill(), {}, Dim);
    auto& raise =
        panel.gameObject().AddComponent<Project::Utilities::EventsInvokerOnEnableDisable>();
    engine::Transform* self = &panel.transform();
    // Build order alone would fix which panel lies over which. Moving to the last place on each
    // enable puts the panel shown most recently on top.
    raise.onEnable.Add([self] { self->SetAsLastSibling(); });
    // The half height is 260, so the title (170 to 230) fits under the top edge, and an 80 high
    // button centred at 100 ends at 140, clear of it.
    auto& box = engine::ui::MakePanel(panel.transform(), "Box",
                                      UiRect::Centered(boxPosition, {440, 520}), {}, BoxColor);
    engine::ui::MakeText(box.transform(), "Title", UiRect::Centered({0, 200}, {400, 60}), title, 36,
                         Light);
    // Panels start hidden, so a freshly built scene shows just the lobby.
    panel.gameObject().SetActive(false);
    return {panel.gameObject(), box.transform()};
}

void BuildPanels(const StateMachine::MenuState::CoinLinks& coinLinks) {
    auto& root = engine::GameObject::Create(SceneName);
    // An event system that is already current is reused, so building this scene does not add a
    // second one.
    if (!engine::EventSystem::current()) engine::ui::MakeEventSystem();
    auto* machine = &root.AddComponent<StateMachine::StateMachine>();
    auto& backKey = root.AddComponent<StateMachine::PhysicalClicksCatcher>();
    backKey.stateMachine = machine;

    auto& states = engine::GameObject::Create("States", &root.transform()).transform();
    auto* menu = &MakeState<StateMachine::MenuState>(states, "Menu");
    auto* settings = &MakeState<StateMachine::SettingsPanelState>(states, "Settings");
    auto* info = &MakeState<StateMachine::InfoPanelState>(states, "Info");
    auto* exit = &MakeState<StateMachine::ExitPanelState>(states, "Exit");
    // A transition state holds a single target, so each destination needs an instance of its own.
    auto* toSettings = &MakeState<StateMachine::TransitionMenuPanelsState>(states, "ToSettings");
    auto* toInfo = &MakeState<StateMachine::TransitionMenuPanelsState>(states, "ToInfo");
    toSettings->SetStateToTransition(settings);
    toInfo->SetStateToTransition(info);
    machine->startState = menu;

    auto& canvasObject =
        engine::GameObject::CreateWith<engine::RectTransform>("Canvas", &root.transform());
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasObject.transform();
    engine::ui::MakePanel(canvas, "Background", UiRect::Fill(), {}, Backdrop);

    auto& lobby = engine::ui::MakeRect(canvas, "Menu", UiRect::Fill());
    engine::ui::MakeText(lobby, "Title", UiRect::Centered({0, 300}, {480, 70}), "Lobby", 44, Light);
    auto& coins = engine::ui::MakeText(lobby, "CoinsText", UiRect::Centered({0, 220}, {480, 50}),
                                       "0", 32, Color::Rgb(255, 220, 120));
    MakeButton(lobby, "SettingsButton", {0, 80}, "Settings",
               [machine, settings] { machine->AddState(settings); });
    MakeButton(lobby, "InfoButton", {0, -20}, "Info", [machine, info] { machine->AddState(info); });
    MakeButton(lobby, "ExitButton", {0, -120}, "Exit",
               [machine, exit] { machine->AddState(exit); });
    // The menu state was made before these widgets existed, so it receives them here.
    menu->menu = &lobby.gameObject();
    menu->coinsCounterTxt = &coins;
    menu->coins = coinLinks;

    // Made before the panels and therefore an earlier sibling: the dimmed layer of a shown panel
    // lies over it.
    auto& stack = engine::ui::MakeText(
        canvas, "StackText", UiRect::Anchored({0.5f, 1}, {0, -40}, {500, 50}), {}, 26, Light);
    auto& stackLabel = root.AddComponent<StackLabel>();
    stackLabel.machine = machine;
    stackLabel.label = &stack;

    Panel settingsPanel = MakePanel(canvas, "SettingsPanel", "Settings");
    MakeButton(settingsPanel.box, "InfoButton", {0, 60}, "Info on top",
               [machine, info] { machine->AddState(info); });
    MakeButton(settingsPanel.box, "CloseButton", {0, -60}, "Close",
               [machine] { machine->CloseLastState(); });
    settings->settingsPanel = &settingsPanel.panel;

    // Sits 80 lower than the default box: its top edge is at -120 + 260 = 140 while the settings
    // box reaches -40 + 260 = 220, so a strip of the settings box stays visible when info is
    // stacked on it.
    Panel infoPanel = MakePanel(canvas, "InfoPanel", "Info", {0, -120});
    // Adds the transition state rather than `settings` itself, unlike the lobby button, because
    // this is a switch between panels and not another layer.
    MakeButton(infoPanel.box, "SettingsButton", {0, 60}, "Go to settings",
               [machine, toSettings] { machine->AddState(toSettings); });
    MakeButton(infoPanel.box, "CloseButton", {0, -60}, "Close",
               [machine] { machine->CloseLastState(); });
    info->infoPanel = &infoPanel.panel;

    Panel exitPanel = MakePanel(canvas, "ExitPanel", "Leave?");
    MakeButton(exitPanel.box, "InfoButton", {0, 100}, "Go to info",
               [machine, toInfo] { machine->AddState(toInfo); });
    // This button and the next go through the exit state instead of the machine. It gets its
    // `menuState` just below, before a click can arrive.
    MakeButton(exitPanel.box, "MenuButton", {0, 0}, "Back to lobby", [exit] { exit->GoToMenu(); });
    MakeButton(exitPanel.box, "CloseButton", {0, -100}, "Close", [exit] { exit->ClosePanel(); });
    exit->exitPanel = &exitPanel.panel;
    exit->menuState = menu;
}

}  // namespace

// The links are copied into the builder, so the argument need not outlive this call and each build
// starts from the same links.
void RegisterPanelsDemoScene(StateMachine::MenuState::CoinLinks coins) {
    engine::SceneManager::Register(SceneName, [coins](engine::Scene&) { BuildPanels(coins); });
}

}  // namespace ui
