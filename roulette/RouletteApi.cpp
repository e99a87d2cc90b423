/*
 * Carries one spin from the table to the server and back as events. SpinRequest copies the chips
 * into wire bets, Spin_IE posts them, and Answer stores the result and raises the events. Each
 * failed exchange ends in ReportNotResponding, which hands the same bets to a retry that enters
 * Spin_IE again.
 */
#include "roulette/RouletteApi.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/ExceptionsSystem.hpp"
#include "app/Records.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "roulette/RouletteBet.hpp"
#include "roulette/RouletteEvents.hpp"

using engine::Log;

namespace Roulette {

void RouletteApi::Start() {
    instance = this;
}

void RouletteApi::OnEnable() {
    // The flag keeps the handler from being added twice, which would post each spin twice.
    if (subscribed_) return;
    subscribed_ = true;
    RouletteEvents::SpinRequest.Add(this, &RouletteApi::SpinRequest);
}

void RouletteApi::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    RouletteEvents::SpinRequest.Remove(this, &RouletteApi::SpinRequest);
}

void RouletteApi::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Table indexes start at -1 for zero, so -1 is sent as 0, 0 as 1 and 35 as 36.
std::vector<int> RouletteApi::PrepareArrayNumbersForSending(const std::vector<int>& indexes) {
    std::vector<int> numbers;
    numbers.reserve(indexes.size());
    for (int index : indexes) numbers.push_back(index + 1);
    return numbers;
}

// Values are copied here, before the routine starts, so the chips may change or go while the
// exchange or a retry runs.
void RouletteApi::SpinRequest(const std::vector<RouletteBet*>& bets) {
    std::vector<Bet> sent;
    for (auto* chip : bets) {
        if (!chip) continue;
        auto numbers = PrepareArrayNumbersForSending(chip->BetIndexes);
        sent.push_back({{numbers.begin(), numbers.end()}, chip->Amount});
    }
    StartRoutine(Spin_IE(std::move(sent)));
}

app::RetryRoutine RouletteApi::RetryOf(std::vector<Bet> bets) {
    engine::Ref<RouletteApi> self(this);
    return {"Spin_IE", [self, bets = std::move(bets)]() -> engine::Routine {
                if (auto* api = self.Get()) return api->Spin_IE(bets);
                return {};
            }};
}

void RouletteApi::ReportNotResponding(std::vector<Bet> bets) {
    if (app::ExceptionsSystem::instance)
        app::ExceptionsSystem::instance->ServerNotRespond(RetryOf(std::move(bets)));
    else
        Log::Error("No_Server_Connection");
}

SpinResponse RouletteApi::OfflineAnswer() {
    SpinResponse local;
    // The upper bound is exclusive: 37 itself is not drawn.
    local.winningNumber = engine::Random::Range(0, 37);
    local.wonAmount = kOfflineWonAmount;
    local.userDto.rouletteBalance = kOfflineBalance;
    return local;
}

engine::Routine RouletteApi::Spin_IE(std::vector<Bet> bets) {
    // A retry runs under the message window and may outlive the screen.
    engine::Ref<RouletteApi> self(this);
    // The body is rebuilt from the parameter on each run, and bets itself is kept whole because a
    // failure below moves it into the retry.
    body = RequestRouletteBody{};
    for (auto& bet : bets) body.bets.push_back(bet);
    // Waiting a frame even in offline mode means RollEnd is never raised from inside the
    // SpinRequest call that started the spin.
    co_await engine::NextFrame{};
    if (!self) co_return;

    if (RouletteEvents::Offline()) {
        Answer(OfflineAnswer());
        co_return;
    }

    std::string text = WriteRequestRouletteBody(body);
    Log::Info("Bet Body:" + text);
    auto post = std::make_shared<app::PolledPost>(
        app::ServerRequest::Url(kPath), text,
        app::Headers{{"Authorization", app::ServerRequest::Authorization()}});
    co_await app::PolledPost::Run(post);
    if (!self) co_return;

    switch (post->outcome()) {
        case app::PolledPost::Outcome::Done:
            break;
        case app::PolledPost::Outcome::Failed:
            Log::Error(post->error());
            if (!post->text().empty()) Log::Error("Bet Response: " + app::ForLog(post->text()));
            ReportNotResponding(std::move(bets));
            co_return;
        default:
            ReportNotResponding(std::move(bets));
            co_return;
    }

    Log::Info("Bet Response: " + app::ForLog(post->text()));
    auto answer = ReadSpinAnswer(post->text());
    // A refusal is handled like an unreadable text: both are logged and offered for retry, and
    // response keeps the previous spin's answer.
    if (!answer.record) {
        if (answer.refusal)
            Log::Error("Spin refused: " + answer.refusal->error.value_or(std::string()));
        else
            Log::Error("Can't parse spin answer");
        ReportNotResponding(std::move(bets));
        co_return;
    }
    response = *answer.record;
    co_await engine::NextFrame{};
    if (!self) co_return;
    Answer(response);
}

void RouletteApi::Answer(const SpinResponse& answer) {
    // Stored before the events go out, so a handler that reads response finds this spin. On the
    // server path answer refers to response itself, and the assignment changes nothing.
    response = answer;
    RouletteEvents::RollEnd(answer.winningNumber);
    RouletteEvents::WinAction(answer.wonAmount);
}

}  // namespace Roulette
