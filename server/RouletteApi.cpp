// Roulette endpoint: one spin of the caller's chips. The check against the
// balance, the draw and the booking run in one write transaction, so spins of
// one account in parallel each book against the balance the last one left.
//
// The client posts and polls, and reads any error status as a failure:
// 401 for a missing, malformed, unknown or expired token; 400, with nothing
// changed, for a body that is not a bet list, a bet list the table does not
// take, a stake above the balance ("Not enough money") or bets whose win would
// take the balance past its limit.
#include "server/Api.hpp"
#include "server/Roulette.hpp"
#include "wire/Roulette.hpp"

namespace server {
namespace {

void SendRefusal(httplib::Response& res, RouletteRefusal refusal, const std::string& reason) {
    switch (refusal) {
        case RouletteRefusal::NotEnoughMoney:
            return http::SendError(res, 400, "not_enough_money",
                                   "The stake is above the coin balance.", reason);
        case RouletteRefusal::TooLarge:
            return http::SendError(res, 400, "balance_limit", reason, "Bet too large");
        case RouletteRefusal::BadBets:
        case RouletteRefusal::None:
            return http::SendError(res, 400, "bad_bets", reason, "Invalid bets");
    }
}

void Spin(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::string problem;
    auto body = ReadRouletteBody(req.body, &problem);
    std::optional<Account> caller;
    RouletteCheck check;
    std::optional<RouletteSpinResponse> answer;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller || !body) return;
        check = Roulette::Check(*body, caller->info.balance);
        if (check.refusal != RouletteRefusal::None) return;
        int number = services.WithRng(Roulette::DrawNumber);
        answer = Roulette::Settle(*caller, check.stake, number);
        tx.UpdateAccount(*caller);
    });
    if (!caller) return SendUnauthorized(res);
    if (!body) return SendRefusal(res, RouletteRefusal::BadBets, problem);
    if (!answer) return SendRefusal(res, check.refusal, check.reason);
    http::SendJson(res, 200, ToJson(*answer));
}

}  // namespace

void AddRouletteRoutes(Router& router, Services& services) {
    router.Post(wire::kRouletteSpin,
                [&services](const httplib::Request& req, httplib::Response& res) {
                    Spin(services, req, res);
                });
}

}  // namespace server
