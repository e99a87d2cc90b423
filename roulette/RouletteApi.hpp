#pragma once
// Roulette::RouletteApi: the roulette spin client. On the hub's SpinRequest
// it posts every chip on the table once ({numbers, bet}, numbers = indexes
// + 1, zero as 0) to wire::kRouletteSpin as a polled post, then raises
// RollEnd with the winning number and WinAction with the prize. In offline
// mode (RouletteEvents::DontUseServer) it answers itself.
//
// A time-out, a failed post, a refusal or an unreadable answer raises
// nothing: the wheel keeps turning and a retry that posts the same body
// again goes to the message window (ServerNotRespond). `body` is the body
// being sent and `response` the last spin answer, which the player's
// counters read. It registers itself as `instance` when it starts.
#include <vector>

#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Statics.hpp"
#include "roulette/RouletteRecords.hpp"
#include "wire/Roulette.hpp"

class RouletteBet;

namespace Roulette {

class RouletteApi : public engine::Component {
public:
    static inline RouletteApi* instance = nullptr;
    static constexpr const char* kPath = wire::kRouletteSpin;
    static constexpr int kOfflineWonAmount = 1;
    // The balance of a round played without the server (offline and the fixed answer).
    static constexpr int kOfflineBalance = 100;

    RequestRouletteBody body;
    SpinResponse response;

    void SpinRequest(const std::vector<RouletteBet*>& bets);
    // The exchange for the chips' wire bets (taken when the spin started, so a
    // retry sends exactly the same body).
    engine::Routine Spin_IE(std::vector<Bet> bets);
    static std::vector<int> PrepareArrayNumbersForSending(const std::vector<int>& indexes);
    // The offline answer: any number of the wheel, 0 to 36.
    static SpinResponse OfflineAnswer();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    app::RetryRoutine RetryOf(std::vector<Bet> bets);
    void ReportNotResponding(std::vector<Bet> bets);
    void Answer(const SpinResponse& answer);

    bool subscribed_ = false;
    static inline engine::StaticReset reset_{[] { instance = nullptr; }};
};

}  // namespace Roulette
