/*
 * Tests a stack of screen states and the gameplay machine that steps the state on top. Adding a
 * state enters it and shows its panel, and closing it exits it and hides the panel; the Back key
 * arrives through a catcher that asks the machine to close the top. A state may refuse to exit,
 * and the machine itself can be frozen, so the tests compare the stack's names after each kind of
 * request. Panel tests begin with Menu already on the stack, whereas the UiTest ones build their
 * machine themselves.
 */
#include "PanelFixture.hpp"
#include "ui/GameplayStateMachine.hpp"

namespace uitest {
namespace {

TEST_F(PanelTest, BackKeyClosesTheSettingsPanelOverTheMenuAndNothingOnTheMenuAlone) {
    std::vector<StateMachine::KeysPressed> pressed;
    catcher->onKeyPressed.Add([&](StateMachine::KeysPressed key) { pressed.push_back(key); });
    EXPECT_EQ(Stack(), (Names{"Menu"}));

    // With Menu alone the key is still logged and passed to the listeners, but the state refuses
    // to go, so no exit is logged.
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    EXPECT_EQ(logs.Count("Escape"), 1);
    EXPECT_FALSE(logs.Contains("Exit state: Menu"));

    machine->AddState(settings);
    EXPECT_TRUE(settings->settingsPanel->activeSelf());
    EXPECT_EQ(settings->stateMachine, machine);
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    EXPECT_FALSE(settings->settingsPanel->activeSelf());
    EXPECT_TRUE(logs.Contains("Exit state: Settings"));
    // Both presses reach the listener, including the first, which closed nothing.
    EXPECT_EQ(pressed,
              (std::vector{StateMachine::KeysPressed::escape, StateMachine::KeysPressed::escape}));
}

TEST_F(PanelTest, BackKeyIsIgnoredWhileTheCatcherCannotEscape) {
    machine->AddState(settings);
    catcher->canEscape = false;
    // The catcher's flag stops the press before it is logged, so an ignored key leaves no message
    // as well as no change.
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings"}));
    EXPECT_FALSE(logs.Contains("Escape"));

    catcher->canEscape = true;
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
}

TEST_F(PanelTest, StatesLogTheirEnterAndExitByObjectName) {
    EXPECT_TRUE(logs.Contains("Enter state: Menu"));
    machine->AddState(info);
    machine->CloseLastState();
    EXPECT_TRUE(logs.Contains("Enter state: Info"));
    EXPECT_TRUE(logs.Contains("Exit state: Info"));
    // The state's pointer to its machine is still set after the state has been closed.
    EXPECT_EQ(info->machine, machine);
}

TEST_F(PanelTest, CloseAllMenuPanelsClosesStackedPanelsAndLeavesOtherStates) {
    auto& game = State<GameState>("Game");
    auto& stubborn = State<StubbornPanelState>("Stubborn");
    stubborn.settingsPanel = &Panel("StubbornPanel");

    machine->AddState(settings);
    machine->AddState(info);
    machine->CloseAlliMenuPanel();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    EXPECT_FALSE(settings->settingsPanel->activeSelf());
    EXPECT_FALSE(info->infoPanel->activeSelf());

    // Two neighbours: the one that moves down into a removed one's place is visited too.
    machine->AddState(settings);
    machine->AddState(&game);
    machine->AddState(info);
    machine->AddState(exit);
    machine->AddState(&stubborn);
    // The stack is Menu, Settings, Game, Info, Exit, Stubborn. Settings, Info and Exit are taken
    // out; Game is no menu panel, and Stubborn is one that refuses to exit.
    machine->CloseAlliMenuPanel();
    EXPECT_EQ(Stack(), (Names{"Menu", "Game", "Stubborn"}));

    // Passing true forces the exit, so even the refusing panel goes, and its object is hidden as
    // in a normal close. Game stays because it is not of the requested kind.
    machine->CloseStateByInterface<StateMachine::IMenuPanel>(true);
    EXPECT_EQ(Stack(), (Names{"Menu", "Game"}));
    EXPECT_FALSE(stubborn.settingsPanel->activeSelf());
}

TEST_F(PanelTest, TransitionToTheSettingsPanelLeavesItAloneOverTheMenu) {
    machine->AddState(info);
    // The transition state does not stay on the stack itself. It closes the open Info panel and
    // leaves its target, Settings, over the menu.
    machine->AddState(transition);
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings"}));
    EXPECT_TRUE(settings->settingsPanel->activeSelf());
    EXPECT_FALSE(info->infoPanel->activeSelf());

    // A target that is no menu panel is pushed over the panels that are open.
    auto& game = State<GameState>("Game");
    transition->SetStateToTransition(&game);
    machine->AddState(transition);
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings", "Game"}));
}

TEST_F(PanelTest, FrozenTransitionsIgnoreAddCloseAndSwitchButNotCloseByKind) {
    machine->AddState(info);
    machine->NotCanTransition();
    EXPECT_FALSE(machine->GetStatusTransition());
    // Emptied here so that the check for Settings being entered looks at messages written after
    // the freeze.
    logs.Clear();

    machine->AddState(settings);
    EXPECT_EQ(Stack(), (Names{"Menu", "Info"}));
    EXPECT_FALSE(settings->settingsPanel->activeSelf());
    EXPECT_FALSE(logs.Contains("Enter state: Settings"));

    machine->CloseLastState();
    machine->SwitchLastStateTo(settings);
    // The Back key is held up by the freeze too, so Info stays on the stack with its panel
    // showing.
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu", "Info"}));
    EXPECT_TRUE(info->infoPanel->activeSelf());

    // Closing by kind does not heed the freeze, so Info goes while transitions are still off. They
    // must be turned on again before the next AddState can work.
    machine->CloseAlliMenuPanel();
    EXPECT_EQ(Stack(), (Names{"Menu"}));

    machine->CanTransition();
    machine->AddState(settings);
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings"}));
}

TEST_F(PanelTest, SwitchReplacesTheTopOrPushesOverATopThatCannotExit) {
    // Menu cannot exit, so the switch pushes Settings above it. Settings can, so the next switch
    // replaces it with Info and the depth stays at two.
    machine->SwitchLastStateTo(settings);
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings"}));
    machine->SwitchLastStateTo(info);
    EXPECT_EQ(Stack(), (Names{"Menu", "Info"}));
    EXPECT_FALSE(settings->settingsPanel->activeSelf());
    EXPECT_TRUE(info->infoPanel->activeSelf());
}

TEST_F(PanelTest, ExitPanelGoesBackToTheMenuClearingTheGame) {
    int cleared = 0;
    exit->ClearGameDataAndEndGameGoToSelection = [&] { ++cleared; };
    auto& game = State<GameState>("Game");
    machine->AddState(&game);
    machine->AddState(settings);
    machine->AddState(exit);
    // Going back to the menu runs the hook once and takes off Exit, Settings and Game. Game goes
    // as well, although it is not a menu panel.
    exit->GoToMenu();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Stack(), (Names{"Menu"}));

    machine->AddState(exit);
    exit->ClosePanel();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
}

TEST_F(PanelTest, CloseStatesForStateStopsAtAStateThatRefusesToExit) {
    auto& stubborn = State<StubbornPanelState>("Stubborn");
    machine->AddState(settings);
    machine->AddState(&stubborn);
    machine->AddState(info);
    // States are closed from the top down towards Menu. Info goes, Stubborn refuses and ends the
    // run, so Settings below it stays even though it could exit.
    machine->CloseStatesForState(menu);
    EXPECT_EQ(Stack(), (Names{"Menu", "Settings", "Stubborn"}));

    // Without the hook the exit panel still closes what it can.
    machine->CloseStateByInterface<StateMachine::IMenuPanel>(true);
    machine->AddState(settings);
    machine->AddState(exit);
    exit->GoToMenu();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
}

TEST_F(PanelTest, AStateDestroyedOnTheStackDropsOutWithoutCrashing) {
    machine->AddState(settings);
    machine->AddState(info);
    engine::Destroy(info->gameObject());
    // No frame has run since the destroy, yet the dead state is already passed over and Settings
    // counts as the top.
    EXPECT_EQ(machine->LastState(), settings);
    Step();
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    // A null state is ignored and not pushed, so the count stays at one for Menu.
    machine->AddState(nullptr);
    machine->CloseAlliMenuPanel();
    EXPECT_EQ(machine->StateCount(), 1);
}

TEST_F(UiTest, AMachineWithoutStatesIgnoresEveryRequest) {
    auto& screen = engine::GameObject::Create("Screen");
    auto& machine = screen.AddComponent<StateMachine::StateMachine>();
    auto& catcher = screen.AddComponent<StateMachine::PhysicalClicksCatcher>();
    catcher.stateMachine = &machine;
    Step();
    // The stack is empty, so the key and the requests below, some with null arguments, find no
    // state to act on and must leave the machine as it is.
    PressEscape();
    machine.CloseLastState();
    machine.SwitchLastStateTo(nullptr);
    machine.CloseStatesForState(nullptr);
    machine.CloseAlliMenuPanel();
    EXPECT_EQ(machine.LastState(), nullptr);
    EXPECT_FALSE(machine.HasStates());

    // A second catcher on the same object, without a machine. The earlier press logged one
    // message; the next press is heard by both catchers and logs two more, which makes three.
    auto& lonely = screen.AddComponent<StateMachine::PhysicalClicksCatcher>();
    (void)lonely;
    PressEscape();
    EXPECT_EQ(logs.Count("Escape"), 2 + 1);
}

// A state that counts how often it is stepped. The base step still runs first, so the usual
// behaviour is kept.
class Phase : public StateMachine::GameplayStateBase {
public:
    int updates = 0;
    void UpdateLogic(StateMachine::GameplayStateMachine* machine) override {
        GameplayStateBase::UpdateLogic(machine);
        ++updates;
    }
};

TEST_F(UiTest, GameplayMachineStepsOnlyItsTopState) {
    auto& object = engine::GameObject::Create("Gameplay");
    auto& machine = object.AddComponent<StateMachine::GameplayStateMachine>();
    // Stepping before a state has been added must do nothing, and the current state is then null.
    machine.UpdateCurrentState();
    EXPECT_EQ(machine.GetCurrentState(), nullptr);

    auto& first = engine::GameObject::Create("Deal").AddComponent<Phase>();
    auto& second = engine::GameObject::Create("Draw").AddComponent<Phase>();
    machine.startState = &first;
    machine.StartGameplay();
    machine.UpdateCurrentState();
    // Draw now covers Deal. The one step before this went to Deal and the next two go to Draw,
    // hence the counts of 1 and 2.
    machine.AddState(&second);
    machine.UpdateCurrentState();
    machine.UpdateCurrentState();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 2);
    EXPECT_EQ(machine.GetCurrentState(), &second);
    EXPECT_EQ(second.machine, &machine);
    EXPECT_TRUE(logs.Contains("Enter gameplay state: Deal"));
    EXPECT_TRUE(logs.Contains("Update logic state: Draw"));

    // Deal replaces Draw on top while it is also still at the bottom, so the same state is on the
    // stack twice and the depth remains two.
    machine.SwitchLastStateTo(&first);
    EXPECT_TRUE(logs.Contains("Exit gameplay state: Draw"));
    EXPECT_EQ(machine.StateCount(), 2);

    // The freeze holds here as it does for panels: the close is ignored and both entries stay.
    machine.NotCanTransition();
    machine.CloseLastState();
    EXPECT_EQ(machine.StateCount(), 2);
}

}  // namespace
}  // namespace uitest
