// Slot machine endpoints: one spin of the caller's bet, and the pay table at
// the caller's last bet. The check, the draw and the booking of a spin run in
// one write transaction, so spins of one account in parallel each book
// against the account the last one left.
//
// The client reads a 503 as "calories at the maximum" (it shows the message
// and goes back to the hub) and any other refusal as a failed spin: 401 for a
// missing, malformed, unknown or expired token; 503 at the calorie maximum;
// 409, with nothing changed, for a bet that is not a whole number from the
// minimum, a paid bet above the balance ("Not enough money") or one whose
// result would pass the balances' limits.
#include "server/Api.hpp"
#include "server/GameState.hpp"
#include "server/Slots.hpp"
#include "wire/Slots.hpp"

namespace server {
namespace {

constexpr const char* kStateName = "slots";

void SendRefusal(httplib::Response& res, const SlotCheck& check) {
    switch (check.refusal) {
        case SlotRefusal::MaxCalories:
            return http::SendError(res, 503, "max_calories",
                                   "The calorie balance is at the maximum.", check.reason);
        case SlotRefusal::NotEnoughMoney:
            return http::SendError(res, 409, "not_enough_money",
                                   "The bet is above the coin balance.", check.reason);
        case SlotRefusal::TooLarge:
            return http::SendError(res, 409, "balance_limit",
                                   "A result of this spin would pass the balance limits.",
                                   check.reason);
        case SlotRefusal::BadBet:
        case SlotRefusal::None:
            return http::SendError(res, 409, "bad_bet", check.reason, "Invalid bet");
    }
}

void Spin(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::string problem;
    auto bet = Slots::ReadBet(req.body, &problem);
    std::optional<Account> caller;
    SlotCheck check;
    std::optional<SlotMachine::GameData> answer;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller) return;
        auto state = LoadGameState<SlotState>(tx, caller->id, kStateName);
        check = Slots::Check(bet, caller->info, state, services.config.slots);
        if (check.refusal != SlotRefusal::None) return;
        SlotStops stops = services.WithRng(Slots::Draw);
        answer =
            Slots::Settle(*caller, state, check, Slots::WindowAt(stops), services.config.slots);
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, kStateName, state);
    });
    if (!caller) return SendUnauthorized(res);
    if (!answer) {
        if (!bet && check.refusal == SlotRefusal::BadBet) check.reason = problem;
        return SendRefusal(res, check);
    }
    http::SendJson(res, 200, Slots::ToJson(*answer));
}

void ItemsInfo(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<Account> caller;
    services.store.Read([&](Store::Tx& tx) { caller = services.Caller(tx, req); });
    if (!caller) return SendUnauthorized(res);
    http::SendJson(res, 200,
                   Slots::ToJson(Slots::AmountsAt(caller->info.lastBet, services.config.slots)));
}

}  // namespace

void AddSlotRoutes(Router& router, Services& services) {
    router.Post(wire::kSlotSpin, [&services](const httplib::Request& req, httplib::Response& res) {
        Spin(services, req, res);
    });
    router.Get(wire::kItemsInfo, [&services](const httplib::Request& req, httplib::Response& res) {
        ItemsInfo(services, req, res);
    });
}

}  // namespace server
