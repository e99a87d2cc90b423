#pragma once
// StateStack: the stack operations both state machines share (StateMachine
// for panels, GameplayStateMachine for gameplay states), over their own state
// kind. `Machine` is the machine class itself, handed to the states' Enter and
// Exit.
//
// The stack holds Refs: a state destroyed while on the stack drops out of it
// at once (without Exit, it is gone) instead of leaving a dangling entry. A state's
// Enter or Exit may push or close other states; each operation re-reads the
// stack after calling out. canTransition false freezes AddState and
// CloseLastState (and so SwitchLastStateTo), never CloseStateByInterface.
#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "ui/Alive.hpp"

namespace StateMachine {

template <class State, class Machine>
class StateStack : public engine::Component {
public:
    State* startState = nullptr;
    std::vector<engine::Ref<State>> states;  // the last entry is the top
    bool canTransition = true;

    void AddState(State* state) {
        if (!canTransition || !state) return;
        states.emplace_back(state);
        state->Enter(&self());
    }

    void CloseLastState() {
        Prune();
        if (states.empty()) return;
        State* top = states.back().Get();
        if (!top->CanExit() || !canTransition) return;
        top->Exit(&self());
        RemoveTopmost(top);
    }

    void SwitchLastStateTo(State* state) {
        Prune();
        if (states.empty() && !canTransition) return;
        CloseLastState();
        AddState(state);
    }

    // The top state; nullptr on an empty stack.
    State* LastState() {
        Prune();
        return states.empty() ? nullptr : states.back().Get();
    }
    bool HasStates() {
        Prune();
        return !states.empty();
    }
    int StateCount() {
        Prune();
        return static_cast<int>(states.size());
    }

    void ReactToCloseAction() {
        if (State* top = LastState()) top->EscapeKeyPressed();
    }

    void CanTransition() { canTransition = true; }
    void NotCanTransition() { canTransition = false; }
    bool GetStatusTransition() const { return canTransition; }

    // Bottom to top: every state of kind Kind that can exit (any, when
    // forceClose) is exited and removed; the state that moves down into a
    // removed one's place is visited too.
    template <class Kind>
    void CloseStateByInterface(bool forceClose) {
        for (size_t i = 0; i < states.size();) {
            State* state = states[i].Get();
            if (!Project::Utilities::IsAlive(state)) {
                states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (dynamic_cast<Kind*>(state) && (state->CanExit() || forceClose)) {
                state->Exit(&self());
                RemoveAt(i, state);
                continue;
            }
            ++i;
        }
    }

    // Closes the top once for each entry above the nearest `state` (from the
    // top); entries that refuse to exit stay.
    void CloseStatesForState(State* state) {
        Prune();
        int above = 0;
        for (auto it = states.rbegin(); it != states.rend(); ++it, ++above)
            if (it->Get() == state) break;
        for (int i = 0; i < above; ++i) CloseLastState();
    }

protected:
    void Prune() {
        std::erase_if(states,
                      [](const engine::Ref<State>& s) { return !Project::Utilities::IsAlive(s); });
    }

private:
    Machine& self() { return static_cast<Machine&>(*this); }

    void RemoveTopmost(State* state) {
        for (size_t i = states.size(); i-- > 0;)
            if (states[i].Get() == state) {
                states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // Removes `state`, expected at index i unless its Exit reshaped the stack.
    void RemoveAt(size_t i, State* state) {
        if (i < states.size() && states[i].Get() == state) {
            states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        for (size_t j = 0; j < states.size(); ++j)
            if (states[j].Get() == state) {
                states.erase(states.begin() + static_cast<std::ptrdiff_t>(j));
                return;
            }
    }
};

}  // namespace StateMachine
