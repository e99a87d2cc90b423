/*
 * Carries a spin from the charge to the result. SendSpinRequest runs IE_Spin, which charges
 * through SpinDataSetting and then runs the exchange; RestartSpin and the retries enter at the
 * exchange itself, using the bet kept in `bet`. Each outcome ends in Apply, in Refused, in a retry
 * handed to the message window, or in a resync. Routines that wait on the server hold a Ref to the
 * component and test it afterwards, because the screen can be gone by then.
 */
#include "slots/SlotMachineAPI.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/Records.hpp"
#include "app/ScenesController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/EventSystem.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotRecords.hpp"
#ifdef SLOTS_HAS_GYM
#include "gym/CharacterAnimController.hpp"
#endif

using engine::Log;
using SlotMachine::Singleton;
using Kind = app::ExceptionsSystem::ExceptionType;

namespace {

SlotMachine::PlayerProperties* Player() {
    return Singleton::instance ? &Singleton::instance->playerProperties : nullptr;
}

// Gives a copy, or a default record when there is no worker, so callers may change it freely.
app::UserInfo UserRecord() {
    return app::JSonWorker::instance ? app::JSonWorker::instance->GetUserInfo() : app::UserInfo{};
}

void Popup(const std::string& text, Kind kind) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ShowMessage(text, true, kind);
    else
        Log::Error(text);
}

}  // namespace

void SlotMachineAPI::OnEnable() {
    instance = this;
#ifdef SLOTS_HAS_GYM
    CharacterAnimController::LastSpinCombinations = [] {
        // Looks up the instance at call time, so the hook gives an empty list when there is no
        // client or no spin yet.
        auto* api = instance;
        return api && api->gameData ? api->gameData->combinations
                                    : std::vector<SlotMachine::CombinationsInfo>{};
    };
#endif
}

void SlotMachineAPI::OnDisable() {
    // A newer instance keeps its pointer and its hook when an older one is disabled.
    if (instance != this) return;
    instance = nullptr;
#ifdef SLOTS_HAS_GYM
    CharacterAnimController::LastSpinCombinations.Reset();
#endif
}

engine::Routine SlotMachineAPI::InitCasino() {
    app::UserInfo user = UserRecord();
    if (auto* player = Player()) {
        player->SetBet(user.lastBet);
        Singleton::ChangeBalanceAction(user.balance);
        // Sends the bet read back from the player, not user.lastBet, so the label shows what the
        // player record really holds.
        Singleton::ChangeBetAction(player->Bet());
        Singleton::ChangeKcalAction(user.caloriesBalance);
        player->SetFreeSpins(user.freeSpins);
    }
    Singleton::CanStartAction();
    // Runs as a routine of its own, so the start of the screen does not wait for the pay table.
    StartRoutine(IE_GetAmounts());
    co_await engine::NextFrame{};
}

app::RetryRoutine SlotMachineAPI::RetryOfAmounts() {
    engine::Ref<SlotMachineAPI> self(this);
    // The window may call this after the component is gone; the Ref then gives null and the retry
    // is an empty routine. Each call makes a new routine.
    return {"IE_GetAmounts", [self]() -> engine::Routine {
                if (auto* api = self.Get()) return api->IE_GetAmounts();
                return {};
            }};
}

app::RetryRoutine SlotMachineAPI::RetryOfExchange() {
    engine::Ref<SlotMachineAPI> self(this);
    return {"IE_Spin_Request_to_Server", [self]() -> engine::Routine {
                if (auto* api = self.Get()) return api->IE_Spin_Request_to_Server();
                return {};
            }};
}

void SlotMachineAPI::ReportNotResponding(app::RetryRoutine retry) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ServerNotRespond(std::move(retry));
    else
        Log::Error("No_Server_Connection");
}

engine::Routine SlotMachineAPI::IE_GetAmounts() {
    engine::Ref<SlotMachineAPI> self(this);
    if (DontUseServer) co_return;
    auto request = app::ServerRequest::Awaited(
        engine::WebRequest::Get(app::ServerRequest::UrlWithPort(wire::kItemsInfo)),
        {{"Authorization", app::ServerRequest::Authorization()}});
    co_await request.Send();
    if (!self) co_return;
    if (app::ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(RetryOfAmounts());
        co_return;
    }
    Log::Info(app::ForLog(request.Text()));
    auto answer = SlotMachine::ReadAmountsAnswer(request.Text());
    // A refusal also lands here, since ReadAmountsAnswer then leaves the record unset. The amounts
    // held before stay as they are.
    if (!answer.record) {
        Log::Error("Can't parse pay table");
        co_return;
    }
    amounts = std::move(answer.record);
    Singleton::SetAmountsAction(*amounts);
}

void SlotMachineAPI::SendSpinRequest() {
    // Stops the routine of an earlier spin, so that one exchange at most runs under this handle.
    spin_.Stop();
    spin_ = StartRoutine(IE_Spin());
}

SlotMachine::Bet SlotMachineAPI::SpinDataSetting() {
    auto* player = Player();
    if (!player) return bet;
    // Remembers how this spin was paid, because GiveBackCharge runs after the free spin count has
    // already changed.
    chargedFreeSpin_ = player->FreeSpins() > 0;
    if (chargedFreeSpin_)
        player->SetFreeSpins(player->FreeSpins() - 1);
    else
        Singleton::ChangeBalanceAction(player->Balance - player->Bet());
    // The bet is sent with a free spin too. With a balance of 100 and a bet of 5, a paid spin
    // shows 95 and a free one leaves 100.
    bet.bet = player->Bet();
    return bet;
}

engine::Routine SlotMachineAPI::IE_Spin() {
    SpinDataSetting();
    co_await engine::NextFrame{};
    // The charge stays outside the exchange, which is what lets a retry run the exchange again
    // without paying twice.
    co_await IE_Spin_Request_to_Server();
}

void SlotMachineAPI::RestartSpin() {
    spin_.Stop();
    spin_ = StartRoutine(IE_Spin_Request_to_Server());
}

engine::Routine SlotMachineAPI::IE_Spin_Request_to_Server() {
    // A retry runs under the message window and may outlive the screen.
    engine::Ref<SlotMachineAPI> self(this);
    std::string text = SlotMachine::WriteBet(bet);
    Log::Info(text);
    if (DontUseServer) {
        gameData = OfflineAnswer(bet);
        co_await engine::NextFrame{};
        if (self) Apply(*gameData);
        co_return;
    }
    // Shared ownership keeps the post alive for the polling routine and for the reads after it.
    auto post = std::make_shared<app::PolledPost>(
        app::ServerRequest::UrlWithPort(wire::kSlotSpin), text,
        app::Headers{{"Authorization", app::ServerRequest::Authorization()}});
    co_await app::PolledPost::Run(post);
    if (!self) co_return;

    if (post->outcome() == app::PolledPost::Outcome::TimedOut) {
        ReportNotResponding(RetryOfExchange());
        co_return;
    }
    auto answer = SlotMachine::ReadGameDataAnswer(post->text());
    if (post->outcome() == app::PolledPost::Outcome::Failed) {
        Log::Error(app::ForLog(post->text()) + " " + post->error());
        auto refusal = answer.refusal;
        if (!refusal) {
            Log::Error("Can't Parse String Error");
            // The body held no refusal, so the error text is tried as well. Only when both fail is
            // the spin offered again.
            refusal = app::ReadRefusal(post->error());
        }
        if (!refusal) {
            Log::Error("Can't Parse String Error Twice");
            Log::Error("Can't Parse INT Error");
            ReportNotResponding(RetryOfExchange());
            co_return;
        }
        co_await Refused(std::move(*refusal));
        co_return;
    }
    if (answer.refusal) {
        co_await Refused(std::move(*answer.refusal));
        co_return;
    }
    if (!answer.record) {
        // The server has spun: sending the bet again would spin twice.
        Log::Error("Can't parse spin answer: " + app::ForLog(post->text()));
        ResyncFromUserRecord();
        ReadyAfterFailure();
        co_return;
    }
    // Stored before Apply raises its actions, so listeners that read gameData find this spin and
    // not the last one.
    gameData = std::move(answer.record);
    co_await engine::NextFrame{};
    if (!self) co_return;
    Log::Info(app::ForLog(post->text()));
    Apply(*gameData);
}

void SlotMachineAPI::Apply(const SlotMachine::GameData& answer) {
    Log::Info("Bonus game Progress: " + std::to_string(answer.userInfo.bonusGameProgress));
    if (auto* player = Player()) player->SetFreeSpins(answer.userInfo.freeSpins);
    if (app::JSonWorker::instance)
        app::JSonWorker::instance->EditUserInfo().balance = answer.userInfo.balance;
    // The server's balance replaces the one worked out at the charge; it is not added to it.
    Singleton::ChangeBalanceAction(answer.userInfo.balance);
    Singleton::ChangeBetAction(answer.userInfo.lastBet);
    // Goes out last, when the free spins, the user record, the balance and the bet are already up
    // to date.
    Singleton::RequestIsSuccessAction(answer);
}

// Takes the refusal by value, so its text lives in the routine across the wait.
engine::Routine SlotMachineAPI::Refused(app::Error refusal) {
    engine::Ref<SlotMachineAPI> self(this);
    Log::Info("503 OK");
    if (refusal.status == 503) {
        Popup(refusal.message, Kind::Max_Calories);
        co_await engine::WaitRealtime{kMaxCaloriesSeconds};
        // If the player has left the screen during the wait, no scene is loaded over the one now
        // open.
        if (self && app::ScenesController::instance)
            app::ScenesController::instance->LoadScene("MainScreen");
        co_return;
    }
    Log::Error(refusal.error.value_or(std::string()) + " " + refusal.message);
    Popup(refusal.message.empty() ? refusal.error_descrition : refusal.message, Kind::None);
    // The charge goes back before the button is readied, so the next spin starts from the restored
    // balance or free spin count.
    GiveBackCharge();
    ReadyAfterFailure();
}

void SlotMachineAPI::GiveBackCharge() {
    auto* player = Player();
    if (!player) return;
    if (chargedFreeSpin_)
        player->SetFreeSpins(player->FreeSpins() + 1);
    else
        Singleton::ChangeBalanceAction(player->Balance + int(bet.bet));
}

void SlotMachineAPI::ReadyAfterFailure() {
    if (auto* scenes = app::ScenesController::instance)
        if (scenes->eventSystem) scenes->eventSystem->SetEnabled(true);
    app::AppHooks::SetCanShowLvlUpMessage(true);
    Singleton::RollEndedAction();
}

void SlotMachineAPI::ResyncFromUserRecord() {
    auto* worker = app::JSonWorker::instance;
    if (!worker) return;
    worker->UpdateUserInfo([] {
        // The callback may come after the screen has closed, so it captures nothing and looks up
        // both instances afresh.
        if (!Singleton::instance || !app::JSonWorker::instance) return;
        const auto& user = app::JSonWorker::instance->GetUserInfo();
        Singleton::ChangeBalanceAction(user.balance);
        Singleton::ChangeKcalAction(user.caloriesBalance);
        Singleton::instance->playerProperties.SetFreeSpins(user.freeSpins);
    });
}

SlotMachine::GameData SlotMachineAPI::OfflineAnswer(const SlotMachine::Bet& bet) {
    SlotMachine::GameData answer;
    for (int row = 0; row < SlotMachine::kRows; ++row)
        for (int reel = 0; reel < SlotMachine::kReels; ++reel) {
            auto& item = SlotMachine::Cell(SlotMachine::RowOf(answer.gameField, row), reel);
            item.type = "COMMON";
            // The digit is what SpriteOf reads: ITEM_COMMON_3 shows the third common picture.
            item.name = "ITEM_COMMON_" + std::to_string(engine::Random::Range(1, 6));
        }
    answer.userInfo = UserRecord();
    if (auto* player = Player()) {
        // The stored record does not know of the charge just made. Taking the player's own figures
        // keeps Apply from undoing it.
        answer.userInfo.balance = player->Balance;
        answer.userInfo.caloriesBalance = player->Kcal;
        answer.userInfo.freeSpins = player->FreeSpins();
    }
    answer.userInfo.lastBet = int(bet.bet);
    return answer;
}
