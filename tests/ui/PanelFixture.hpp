#pragma once
// A panel machine as a screen builds it: a lobby (MenuState) at the bottom,
// the settings, info and exit panels with their panel objects, a transition
// state, and the back key catcher, started by one frame of the loop.
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "ui/MenuPanelStates.hpp"
#include "ui/MenuState.hpp"
#include "ui/PhysicalClicksCatcher.hpp"
#include "ui/StateMachine.hpp"

namespace uitest {

// A menu panel that refuses to close unless forced.
class StubbornPanelState : public StateMachine::SettingsPanelState {
public:
    bool CanExit() override { return false; }
};

// A plain state that is not a menu panel (a game phase).
class GameState : public StateMachine::StateBase {
public:
    int entered = 0;
    void Enter(StateMachine::StateMachine* machine) override {
        StateBase::Enter(machine);
        ++entered;
    }
};

class PanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto& screen = engine::GameObject::Create("Screen");
        machine = &screen.AddComponent<StateMachine::StateMachine>();
        catcher = &screen.AddComponent<StateMachine::PhysicalClicksCatcher>();
        catcher->stateMachine = machine;

        menu = &State<StateMachine::MenuState>("Menu");
        coins = &engine::ui::MakeText(root(), "Coins", UiRect::Centered({0, 300}, {200, 50}), "");
        menu->coinsCounterTxt = coins;
        menu->coins.Balance = [this] { return balance; };
        menu->coins.SetBalance = [this](int value) { balance = value; };
        settings = &State<StateMachine::SettingsPanelState>("Settings");
        settings->settingsPanel = &Panel("SettingsPanel");
        info = &State<StateMachine::InfoPanelState>("Info");
        info->infoPanel = &Panel("InfoPanel");
        exit = &State<StateMachine::ExitPanelState>("Exit");
        exit->exitPanel = &Panel("ExitPanel");
        exit->menuState = menu;
        transition = &State<StateMachine::TransitionMenuPanelsState>("ToSettings");
        transition->SetStateToTransition(settings);
        machine->startState = menu;
        Step();
    }

    template <class S>
    S& State(const std::string& name) {
        return engine::GameObject::Create(name).AddComponent<S>();
    }

    engine::GameObject& Panel(const std::string& name) {
        auto& panel = engine::ui::MakePanel(root(), name, UiRect::Fill());
        panel.gameObject().SetActive(false);
        return panel.gameObject();
    }

    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& state : machine->states)
            if (state) names.push_back(state->name());
        return names;
    }

    StateMachine::StateMachine* machine = nullptr;
    StateMachine::PhysicalClicksCatcher* catcher = nullptr;
    StateMachine::MenuState* menu = nullptr;
    engine::Text* coins = nullptr;
    int balance = 100;  // the lobby's coins, as a fresh install starts
    StateMachine::SettingsPanelState* settings = nullptr;
    StateMachine::InfoPanelState* info = nullptr;
    StateMachine::ExitPanelState* exit = nullptr;
    StateMachine::TransitionMenuPanelsState* transition = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace uitest
