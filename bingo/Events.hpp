#pragma once
// Bingo::Events: the bingo screen's one event hub. Every bingo part talks to
// the others through these lists; raising an event with no subscriber does
// nothing. Components subscribe when they start or are enabled and remove the
// same handler when they are disabled. ClearAllEvents empties all ten lists;
// the scene loader calls it (AppHooks::ClearAllBingoEvents) when "Bingo"
// unloads, so no handler of a previous visit is ever called.
//
//   CreateGameField       round start, cards ready -> card holder, bag, round, announcer
//   AddNumberEvent        number loop, old numbers -> round, board, announcer
//   CheckDropListNumberEvent  a tapped cell        -> round: was it drawn?
//   AddOldBallEvent       old numbers              -> announcer
//   AnimateBallToPanEvent a crossed cell           -> announcer
//   AnimateWinLine        a won line               -> announcer
//   GameOverEvent         bag, server end          -> round
//   ClearGameEvent        round cleared            -> everyone drops the game
//   BalanceChanging, CaloriesChanging             -> the bingo view's labels
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace Bingo {

class CardNumber;

class Events {
public:
    static inline engine::Event<const std::vector<Card>&> CreateGameField;
    static inline engine::Event<int> AddNumberEvent;
    static inline engine::Func<bool(int)> CheckDropListNumberEvent;
    static inline engine::Event<int> AddOldBallEvent;
    static inline engine::Event<int> AnimateBallToPanEvent;
    // The cells of the line (an absent one is null) and the width of one cell.
    static inline engine::Event<const std::vector<CardNumber*>&, float> AnimateWinLine;
    static inline engine::Event<> GameOverEvent;
    static inline engine::Event<> ClearGameEvent;
    static inline engine::Event<int> BalanceChanging;
    static inline engine::Event<int> CaloriesChanging;

    static void ClearAllEvents() {
        CreateGameField.Clear();
        AddNumberEvent.Clear();
        CheckDropListNumberEvent.Clear();
        AddOldBallEvent.Clear();
        AnimateBallToPanEvent.Clear();
        AnimateWinLine.Clear();
        GameOverEvent.Clear();
        ClearGameEvent.Clear();
        BalanceChanging.Clear();
        CaloriesChanging.Clear();
    }

private:
    static inline engine::StaticReset reset_{[] { ClearAllEvents(); }};
};

}  // namespace Bingo
