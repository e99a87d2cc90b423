#pragma once
// BingoHooks: where the bingo round reaches parts that are built later — the
// lobby's game states (the game state, its machine, the try-continue state),
// the message channel (WithStompSocket) and the result window of the award
// presentation. Each hook is empty until its owner sets it; calling an empty
// hook does nothing and returns a default (no active offer, no additional
// balls, not every card won), so the round plays on its own meanwhile. The
// static reset empties them all.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace Bingo {

class BingoCard;

struct BingoHooks {
    // The game state (GameBingoState).
    static inline engine::Hook<void()> PlayBingoAudio;
    static inline engine::Hook<void()> CheckActivateAllBingo;
    static inline engine::Hook<void()> TryActivateNumbersLeftPanel;
    static inline engine::Hook<void()> GameOver;
    static inline engine::Hook<bool()> HasAllBingoCardsActivate;
    static inline engine::Hook<void(const std::vector<BingoCard*>&)> SetBingoCards;
    // The try-continue state: pushed on the machine, its open flag, its extra balls.
    static inline engine::Hook<void()> AddTryContinueState;
    static inline engine::Hook<bool()> TryContinueHasActive;
    static inline engine::Hook<int()> AdditionalBalls;
    // The lobby brought back on top of the machine (after a restart from the quit dialog).
    static inline engine::Hook<void()> BackToLobby;

    // The message channel (WithStompSocket).
    static inline engine::Hook<void(const std::string& username)> StartSocket;
    static inline engine::Hook<void(const std::string& username)> GetOldCards;
    static inline engine::Hook<void(const std::string& username)> GetOldNumbers;
    static inline engine::Hook<void(const std::string& username)> StartGame;
    static inline engine::Hook<void(const AcceptNumberContent& body)> NumberEccept;
    static inline engine::Hook<void(const std::string& username, int card, int number)>
        NumberCrossOut;
    static inline engine::Hook<void(const LineContent& body)> LineCrossOut;
    static inline engine::Hook<void(const std::string& destination)> SetSessionDestination;

    // The result window (ResultMessageController): ShowMessage and ChangeCaloriesValue.
    static inline engine::Hook<void(bool winMessageType, const std::string& header, int moneyWin,
                                    int caloriesWin, std::function<void()> trueAction,
                                    std::function<void()> falseAction)>
        ShowResult;
    static inline engine::Hook<void(int caloriesWin)> ChangeCaloriesValue;

private:
    static inline engine::StaticReset reset_{[] {
        PlayBingoAudio.Reset();
        CheckActivateAllBingo.Reset();
        TryActivateNumbersLeftPanel.Reset();
        GameOver.Reset();
        HasAllBingoCardsActivate.Reset();
        SetBingoCards.Reset();
        AddTryContinueState.Reset();
        TryContinueHasActive.Reset();
        AdditionalBalls.Reset();
        BackToLobby.Reset();
        StartSocket.Reset();
        GetOldCards.Reset();
        GetOldNumbers.Reset();
        StartGame.Reset();
        NumberEccept.Reset();
        NumberCrossOut.Reset();
        LineCrossOut.Reset();
        SetSessionDestination.Reset();
        ShowResult.Reset();
        ChangeCaloriesValue.Reset();
    }};
};

}  // namespace Bingo
