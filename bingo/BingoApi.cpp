/*
 * Deals a bingo round through a chain of routines and, next to it, polls mailbox strings once a
 * frame to apply server messages. StartGame leads through IE_StartGame and the one-frame
 * IE_StartDelay to IE_WaitingCard, which raises CreateGameField with GameData and starts the
 * number loop. IE_GetSessionId instead ends in the caller's action or in IE_Initialize, which
 * starts the watchers for old numbers, won lines, cross-outs and game over; IE_StartGame starts
 * the one for card errors. The routines meet in shared state: Controller::GameOver ends the number
 * loop, and lastNumber is what AcceptNumber reports.
 */
#include "bingo/BingoApi.hpp"

#include <algorithm>
#include <cctype>

#include "app/AppScenes.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/Records.hpp"
#include "app/ScenesController.hpp"
#include "app/ServerRequest.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/BingoRecords.hpp"
#include "bingo/CardController.hpp"
#include "bingo/Controller.hpp"
#include "bingo/Events.hpp"
#include "bingo/ManController.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Camera.hpp"

using engine::Log;
using Kind = app::ExceptionsSystem::ExceptionType;

namespace Bingo {

namespace {

// Without an ExceptionsSystem the text is dropped silently. An empty `retry` is passed on when the
// caller gives none.
void Popup(const std::string& text, app::RetryRoutine retry = {}) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ShowMessage(text, true, Kind::No_Server_Connection,
                                                     std::move(retry));
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void BingoApi::OnEnable() {
    instance = this;
    Events::ClearGameEvent.Add(this, &BingoApi::ForceFinishGame);
    PreviewState = false;
    username = kDefaultUsername;
}

void BingoApi::OnDisable() {
    Events::ClearGameEvent.Remove(this, &BingoApi::ForceFinishGame);
    Events::CreateGameField.Remove(this, &BingoApi::GetOldNumberActionActivate);
    // A round left "started" would make Play dead on the next visit.
    Clicked = false;
    // Another BingoApi may have been enabled before this one is disabled; the check keeps its
    // registration.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- round

void BingoApi::StartGame() {
    // The lines above the Clicked check run on every press: a second press still hides the
    // preview, but deals no second round.
    StartPreviewWatcher();
    PreviewState = false;
    if (Controller::NumberCount == 0) Controller::NumberCount = 1;
    if (Clicked) return;
    StartRoutine(IE_StartGame(Controller::NumberCount));
    Clicked = true;
}

void BingoApi::StartGame(int cardNumber) {
    // Stored even when a round is already started and StartGame returns early; the running deal
    // keeps the count it was given.
    Controller::NumberCount = cardNumber;
    StartGame();
}

void BingoApi::ChooseCardCount(int cardNumber) {
    Controller::NumberCount = cardNumber;
}

// Cards are generated first and kept in GameData; they reach the screen only when IE_WaitingCard
// raises CreateGameField. In between, GameOver is held true for half a second of real time, so
// that the previous round is marked finished before the new one opens.
engine::Routine BingoApi::IE_StartGame(int cardCount) {
    GameData = gameFieldGenerator.GenerateGameField(cardCount);
    co_await engine::NextFrame{};
    ForceFinishGame();
    co_await engine::WaitRealtime{0.5};
    co_await engine::NextFrame{};
    Controller::BackButtonToSelectionState(false);
    Controller::GameOver = false;
    WaitingCardError.Stop();
    // An error left from an earlier round would otherwise be handled by the new watcher as if it
    // belonged to this one.
    cardErrorString.clear();
    WaitingCardError = StartRoutine(IE_WaitingCardError());
    RestartStartDelay([this] {
        WaitingCards.Stop();
        WaitingCards = StartRoutine(IE_WaitingCard());
    });
}

void BingoApi::RestartStartDelay(std::function<void()> then) {
    StartDelay.Stop();
    StartDelay = StartRoutine(IE_StartDelay(std::move(then)));
}

// GameOver is cleared before the wait, and `then` runs one frame later. `then` is taken by value
// because it must outlive the caller across the co_await.
engine::Routine BingoApi::IE_StartDelay(std::function<void()> then) {
    Log::Info("IE_StartDelay");
    Controller::GameOver = false;
    co_await engine::NextFrame{};
    if (then) then();
}

engine::Routine BingoApi::IE_WaitingCard() {
    // The cards need a main camera, so the deal is held back, with a log line each frame, until
    // one exists.
    while (!engine::Camera::main()) {
        co_await engine::NextFrame{};
        Log::Info("No main Camera");
    }
    if (!Controller::BackButtonToSelectionState.Empty())
        Controller::BackButtonToSelectionState(false);
    Events::CreateGameField(GameData.cards);
    // The old loop has to be stopped by its handle: it sleeps up to 5 s between checks and can
    // miss a GameOver that was true for only half a second. Two loops would draw from the bag
    // twice as fast.
    WaitingNumbers.Stop();
    WaitingNumbers = StartRoutine(IE_WaitingNumber());
    gameDataString.clear();
    ManController::Starting = true;
    RestartStartDelay();
    co_await engine::NextFrame{};
}

engine::Routine BingoApi::IE_WaitingNumber() {
    co_await engine::WaitSeconds{kFirstNumberDelay};
    while (true) {
        // Checked only after a wait, so a finished round may keep the loop asleep for up to one
        // interval, but no number is drawn after that. With no interruption the draws fall at 2, 7
        // and 12 s.
        if (Controller::GameOver) co_return;
        // When the bag can't give a number or a continue is active, this turn is skipped, not made
        // up for: the next try comes a full interval later.
        if (numbeGenerator && numbeGenerator->CanGetNumber() &&
            !BingoHooks::TryContinueHasActive()) {
            int number = numbeGenerator->GetNumber();
            if (IsBingoNumber(number))
                Events::AddNumberEvent(number);
            else
                Log::Error("The number bag gave no number: " + std::to_string(number));
        }
        co_await engine::WaitSeconds{kNumberInterval};
    }
}

void BingoApi::ForceFinishGame() {
    // Also drops a pending `then`, so a deal scheduled for the next frame does not begin after the
    // round was ended.
    StartDelay.Stop();
    lastNumber = NumberWithIndex{};
    lastNumber.index = -1;
    Controller::GameOver = true;
}

void BingoApi::GoToMainMenu() {
    if (app::ScenesController::instance)
        app::ScenesController::instance->LoadScene(app::kMainScreen);
}

engine::Routine BingoApi::IE_SendBingoStatToServer() {
    co_return;
}

// ---------------------------------------------------------------- reports

void BingoApi::AcceptNumber() {
    // Reports lastNumber as it stands, so the caller must set it first, as IE_WaitingOldNumbers
    // does.
    AcceptNumberContent body;
    body.userName = username;
    body.number = lastNumber.number;
    body.index = lastNumber.index;
    BingoHooks::NumberEccept(body);
    numberString.clear();
}

void BingoApi::NumberCrossOut(int card, int number) {
    BingoHooks::NumberCrossOut(username, card, number);
}

void BingoApi::LineCrossOut(int card, const std::string& line, int row_index,
                            const std::string& column_Type) {
    LineContent body;
    body.userName = username;
    body.card = card;
    body.cardPrice = 0;
    body.line = line;
    body.index = row_index;
    body.type = column_Type;
    BingoHooks::LineCrossOut(body);
}

// The cards are not read; the parameter is there to fit the CreateGameField event.
void BingoApi::GetOldNumberActionActivate(const std::vector<Card>&) {
    BingoHooks::GetOldNumbers(username);
}

// ---------------------------------------------------------------- watchers

void BingoApi::StartPreviewWatcher() {
    previewWatcher_.Stop();
    previewWatcher_ = StartRoutine(IE_PreviewState());
}

engine::Routine BingoApi::IE_PreviewState() {
    while (true) {
        // Comparing first keeps SetActive to real changes. Since it runs each frame, a Preview
        // switched elsewhere is brought back to PreviewState.
        if (Preview && Preview->activeSelf() != PreviewState) Preview->SetActive(PreviewState);
        co_await engine::NextFrame{};
    }
}

engine::Routine BingoApi::IE_WaitingCardError() {
    while (true) {
        if (!cardErrorString.empty()) {
            // Raised for any card error, even one that can't be parsed. The popup is narrower: the
            // message must contain "balance" in any letter case, so "Low Balance" matches.
            Controller::BackButtonToSelectionState(true);
            auto error = ReadRecord<CardError>(cardErrorString);
            if (!error)
                Log::Error("Can't parse card error: " + app::ForLog(cardErrorString));
            else if (Lower(error->message).find("balance") != std::string::npos &&
                     app::ExceptionsSystem::instance)
                app::ExceptionsSystem::instance->ShowMessage(error->message, true, Kind::No_Money);
            // Emptying the mailbox marks the message as consumed; otherwise it would be handled
            // again next frame.
            cardErrorString.clear();
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine BingoApi::IE_WaitingCrossOut() {
    while (true) {
        if (!crossOutNumber.empty()) {
            auto cell = ReadRecord<NumberWithPositionAndState>(crossOutNumber);
            if (!cell)
                Log::Error("Can't parse crossOutNumber: " + app::ForLog(crossOutNumber));
            else if (!IsBingoNumber(cell->number))
                Log::Error("Cross-out number out of range: " + std::to_string(cell->number));
            else
                CardController::SuccessCrossoutAction(cell->card, cell->number);
            crossOutNumber.clear();
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine BingoApi::IE_WaitingWonLine() {
    while (true) {
        if (!wonLine.empty()) {
            // The amount is added to the running total, so clearing the mailbox below also keeps
            // one line from being paid again each frame.
            if (auto line = ReadRecord<WonLine>(wonLine))
                Controller::WinMoney = AddWinnings(Controller::WinMoney, *line);
            else
                Log::Error("Can't parse wonline");
            wonLine.clear();
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine BingoApi::IE_WaitingSocketGameOver() {
    while (true) {
        if (SocketGameOver) {
            Events::GameOverEvent();
            SocketGameOver = false;
        }
        co_await engine::NextFrame{};
    }
}

// Resumes a session or begins a new one. Stored numbers 5, 80, 5, 12 become 5, 12 after
// PlayableNumbers; both are replayed, 12 becomes lastNumber and is reported. If no playable number
// is left, the channel is asked to start a game instead.
engine::Routine BingoApi::IE_WaitingOldNumbers() {
    std::optional<OldNumbers> old;
    while (!old) {
        while (oldNumbers.empty()) co_await engine::NextFrame{};
        old = ReadRecord<OldNumbers>(oldNumbers);
        co_await engine::NextFrame{};
        if (!old) {
            // Nothing applied unread: drop it and wait for a readable one.
            Log::Error("Can't parse oldNumbers: " + app::ForLog(oldNumbers));
            oldNumbers.clear();
        }
    }
    // A count of zero leaves NumbersCount as it was, as does a negative one, which is also logged.
    if (old->count < 0)
        Log::Error("Session length out of range: " + std::to_string(old->count));
    else if (old->count != 0)
        NumbersCount = old->count;

    const std::vector<NumberWithIndex> numbers = PlayableNumbers(*old);

    if (!numbers.empty()) {
        for (const auto& entry : numbers) {
            Events::AddNumberEvent(entry.number);
            Events::AddOldBallEvent(entry.number);
        }
        lastNumber = numbers.back();
        ManController::Starting = true;
        AcceptNumber();
        RestartStartDelay();
        co_await engine::WaitUntil{[this] { return !StartDelay.IsRunning(); }};
        co_return;
    }
    RestartStartDelay();
    co_await engine::WaitUntil{[this] { return !StartDelay.IsRunning(); }};
    BingoHooks::StartGame(username);
}

// ---------------------------------------------------------------- session

app::RetryRoutine BingoApi::RetryOf(std::function<void()> action) {
    // The retry may run long after this screen is gone, so it holds a Ref and yields an empty
    // routine when the component no longer exists.
    engine::Ref<BingoApi> self(this);
    return {"IE_GetSessionId", [self, action]() -> engine::Routine {
                if (auto* api = self.Get()) return api->IE_GetSessionId(action);
                return {};
            }};
}

engine::Routine BingoApi::IE_GetSessionId(std::function<void()> action) {
    engine::Ref<BingoApi> self(this);
    Log::Info("IE_GetSessionId");
    auto request =
        app::ServerRequest::Awaited(engine::WebRequest::Get(serverURL + wire::kBingoSession),
                                    {{"Authorization", app::ServerRequest::Authorization()}});
    co_await request.Send();
    // The component may have been destroyed during the request; no member may be touched before
    // this check.
    if (!self) co_return;
    if (app::ServerRequest::IsNetworkError(request)) {
        if (app::ExceptionsSystem::instance)
            app::ExceptionsSystem::instance->ServerNotRespond(RetryOf(action));
        else
            Log::Error("No_Server_Connection");
        co_return;
    }
    const std::string answer = request.Text();
    Log::Info("session_id: " + app::ForLog(answer));

    // Inbound text is read leniently, so a parsed Error alone proves nothing; a non-empty message
    // is what marks a refusal.
    if (auto refusal = ReadRecord<Error>(answer); refusal && !refusal->message.empty()) {
        Popup(refusal->message);
        co_return;
    }
    auto info = ReadRecord<SessionInfo>(answer);
    if (!info) {
        Popup(kSessionInfoError + app::ForLog(answer), RetryOf(action));
    } else if (!info->userName.empty()) {
        if (!info->session.empty() && app::ExceptionsSystem::instance)
            app::ExceptionsSystem::instance->ShowMessage(
                kSessionNotEnded, true, Kind::No_Server_Connection,
                [self] {
                    if (auto* api = self.Get()) api->GoToMainMenu();
                },
                nullptr);
        if (action) {
            // Set before the action runs, so the channel already knows the session when the action
            // uses it.
            BingoHooks::SetSessionDestination(info->session);
            action();
        } else {
            StartRoutine(IE_Initialize());
        }
        co_return;
    }
    Popup(kSessionInfoError + app::ForLog(answer));
}

// Sets up the session's routines, stopping each handle first so that a repeated call leaves one of
// each. lastNumber goes back to index -1, the same state ForceFinishGame leaves.
engine::Routine BingoApi::IE_Initialize() {
    WaitingCards.Stop();
    WaitingCards = StartRoutine(IE_WaitingCard());
    WaitingNumbers.Stop();
    lastNumber = NumberWithIndex{};
    lastNumber.index = -1;
    lastNumber.type = "B";
    WaitingNumbers = StartRoutine(IE_WaitingNumber());
    WaitingOldNumbers.Stop();
    numberString.clear();
    WaitingOldNumbers = StartRoutine(IE_WaitingOldNumbers());
    StartPreviewWatcher();
    wonLineWatcher_.Stop();
    wonLineWatcher_ = StartRoutine(IE_WaitingWonLine());
    overWatcher_.Stop();
    overWatcher_ = StartRoutine(IE_WaitingSocketGameOver());
    crossOutWatcher_.Stop();
    crossOutWatcher_ = StartRoutine(IE_WaitingCrossOut());
    co_await engine::NextFrame{};
}

engine::Routine BingoApi::IE_LoginFromPSRequest() {
    engine::Ref<BingoApi> self(this);
    auto request = engine::WebRequest::Put(
        serverURL + wire::kBingoTokenCreateByName + app::ServerRequest::Query(username), "12");
    request.timeout = requestTimeOut;
    co_await request.Send();
    if (!self) co_return;
    // The token answer carries secrets: the log gets them hidden.
    Log::Info(app::ForLog(request.Text()));
    if (app::ServerRequest::IsNetworkError(request)) {
        Log::Error("ServerNotRespond");
        co_return;
    }
    if (auto refusal = ReadRecord<Error>(request.Text()); refusal && refusal->error) {
        Log::Error("Can't LogIn. Login or Password maybe is wrong.");
        co_return;
    }
    // An unreadable answer gives an empty LoginResponse, and the socket is started all the same.
    Login_data = ReadRecord<LoginResponse>(request.Text()).value_or(LoginResponse{});
    StartRoutine(IE_StartSocket(username));
}

// `name` is a copy, because GetOldCards reads it after the wait, when a referenced string could
// have changed or gone.
engine::Routine BingoApi::IE_StartSocket(std::string name) {
    BingoHooks::StartSocket(name);
    co_await engine::NextFrame{};
    BingoHooks::GetOldCards(name);
}

}  // namespace Bingo
