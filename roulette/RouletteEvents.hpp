#pragma once
// RouletteEvents: the roulette screen's event hub. One component in the
// "RouletteScreen" scene, registered as `instance` while enabled; it carries
// the offline switch. The events are static so that subscribers can remove
// their handlers in any order while the scene closes; the static reset empties
// them. Raising an event with no subscriber does nothing.
//
// Who raises and who handles:
//   ShowRouletteItems / HideRouletteItems  bet field under the cursor -> table (one handler each)
//   TryBet      placed chip, rebet          -> player (charges, raises AddBet)
//   AddBet      player                      -> player counters, table bookkeeping
//   RemoveBet   undo, reset, settling       -> player refund, table stake labels
//   WinAction   spin answer                 -> player counters
//   RecalculateBets  table                  -> player
//   RollStart / RollEnd  spin               -> wheel
//   SpinRequest spin start                  -> spin client
//   ReturnControll  wheel, ball landed      -> table
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Statics.hpp"

class RouletteBet;

class RouletteEvents : public engine::Component {
public:
    static inline RouletteEvents* instance = nullptr;

    // Scene data: offline mode (local answers, a starting balance of 100).
    bool DontUseServer = false;

    static inline engine::Hook<void(const std::vector<int>& indexes)> ShowRouletteItems;
    static inline engine::Hook<void(const std::vector<int>& indexes)> HideRouletteItems;
    static inline engine::Func<bool(RouletteBet*)> TryBet;
    static inline engine::Event<RouletteBet*> AddBet;
    static inline engine::Event<engine::Vec2, int> RemoveBet;
    static inline engine::Event<int> WinAction;
    static inline engine::Func<bool()> RecalculateBets;
    static inline engine::Event<int> RollEnd;
    static inline engine::Event<> RollStart;
    static inline engine::Event<const std::vector<RouletteBet*>&> SpinRequest;
    static inline engine::Event<> ReturnControll;

    static bool Offline() { return instance && instance->DontUseServer; }

    void OnEnable() override { instance = this; }
    void OnDisable() override {
        if (instance == this) instance = nullptr;
    }

private:
    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        ShowRouletteItems.Reset();
        HideRouletteItems.Reset();
        TryBet.Clear();
        AddBet.Clear();
        RemoveBet.Clear();
        WinAction.Clear();
        RecalculateBets.Clear();
        RollEnd.Clear();
        RollStart.Clear();
        SpinRequest.Clear();
        ReturnControll.Clear();
    }};
};
