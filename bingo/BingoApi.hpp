#pragma once
// Bingo::BingoApi: the bingo screen's session client. In the round flow it
// deals the cards on the device (StartGame → IE_StartGame → IE_WaitingCard
// raises CreateGameField), runs the number loop (the first number 2 s after
// the cards, then one every 5 s of game time, from the number bag) and ends a
// round by force (ForceFinishGame, on ClearGameEvent). Beside that it holds
// the server side of the bingo mode: the session lookup (wire::kBingoSession),
// the bingo token request, the channel start, the outgoing reports through
// the channel hooks (BingoHooks), and per-frame watchers that apply the
// messages a channel receiver leaves in the inbound mailboxes below. Inbound
// text is read leniently; what cannot be read, or names a number outside
// 1 … 75, is logged and dropped.
//
// One per bingo screen, registered as `instance` while enabled. Every routine
// that must not run twice is kept in a handle and stopped before a new one.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/RetryRoutine.hpp"
#include "bingo/BingoRecords.hpp"
#include "bingo/GameFieldGenerator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "wire/Bingo.hpp"

namespace engine {
class GameObject;
}

namespace Bingo {

class NumbeGenerator;

class BingoApi : public engine::Component {
public:
    static constexpr const char* kDefaultUsername = "Test";
    static constexpr const char* kSessionNotEnded = "Session Not Ended";
    static constexpr const char* kSessionInfoError = "Session Info Error: ";
    static constexpr double kFirstNumberDelay = 2;
    static constexpr double kNumberInterval = 5;

    static inline BingoApi* instance = nullptr;
    static inline bool PreviewState = false;
    static inline bool SocketGameOver = false;
    static inline bool Clicked = false;

    // Scene data.
    std::string serverURL;
    int requestTimeOut = 10;
    engine::GameObject* Preview = nullptr;
    NumbeGenerator* numbeGenerator = nullptr;

    std::string username;
    LoginResponse Login_data;
    GameField GameData;
    NumberWithIndex lastNumber;
    int NumbersCount = 0;

    // Inbound mailboxes: the JSON text of one pending message each, empty when none.
    std::string numberString, gameDataString, oldNumbers, crossOutNumber, wonLine, cardErrorString;

    engine::RoutineHandle WaitingCards, WaitingNumbers, WaitingOldNumbers, StartDelay,
        WaitingCardError;
    GameFieldGenerator gameFieldGenerator;

    void StartGame();
    void StartGame(int cardNumber);
    void ChooseCardCount(int cardNumber);
    void ForceFinishGame();
    void GoToMainMenu();
    engine::Routine IE_SendBingoStatToServer();

    void AcceptNumber();
    void NumberCrossOut(int card, int number);
    void LineCrossOut(int card, const std::string& line, int row_index,
                      const std::string& column_Type);
    void GetOldNumberActionActivate(const std::vector<Card>& cards);

    engine::Routine IE_WaitingCrossOut();
    engine::Routine IE_GetSessionId(std::function<void()> action);
    engine::Routine IE_Initialize();
    engine::Routine IE_LoginFromPSRequest();
    engine::Routine IE_StartSocket(std::string username);

    engine::Routine IE_StartGame(int cardCount);
    // Clears GameOver a frame later; `then` runs in the frame it ends.
    engine::Routine IE_StartDelay(std::function<void()> then = {});
    engine::Routine IE_WaitingCard();
    engine::Routine IE_WaitingNumber();
    engine::Routine IE_WaitingCardError();
    engine::Routine IE_WaitingWonLine();
    engine::Routine IE_WaitingSocketGameOver();
    engine::Routine IE_WaitingOldNumbers();
    engine::Routine IE_PreviewState();

    void OnEnable() override;
    void OnDisable() override;

    // What the watchers take from a mailbox record once read, apart from the
    // screen (inline, so the readers can be checked on their own).
    // The numbers of a resumed session the round replays: those in 1 … 75,
    // each once, in order; the others are logged and left out.
    static std::vector<NumberWithIndex> PlayableNumbers(const OldNumbers& old);
    // The round's winnings after a won line, capped at the int range.
    static int AddWinnings(int winnings, const WonLine& line);

private:
    app::RetryRoutine RetryOf(std::function<void()> action);
    void RestartStartDelay(std::function<void()> then = {});
    void StartPreviewWatcher();

    engine::RoutineHandle previewWatcher_, wonLineWatcher_, overWatcher_, crossOutWatcher_;

    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        PreviewState = false;
        SocketGameOver = false;
        Clicked = false;
    }};
};

inline std::vector<NumberWithIndex> BingoApi::PlayableNumbers(const OldNumbers& old) {
    std::vector<NumberWithIndex> numbers;
    std::set<int> seen;
    for (const auto& entry : old.numbers) {
        if (!IsBingoNumber(entry.number)) {
            engine::Log::Error("Old number out of range: " + std::to_string(entry.number));
            continue;
        }
        if (!seen.insert(entry.number).second) {
            engine::Log::Error("Old number repeated: " + std::to_string(entry.number));
            continue;
        }
        numbers.push_back(entry);
    }
    return numbers;
}

inline int BingoApi::AddWinnings(int winnings, const WonLine& line) {
    return int(std::clamp<int64_t>(int64_t(winnings) + line.wonAmount, INT_MIN, INT_MAX));
}

}  // namespace Bingo
