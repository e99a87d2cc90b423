// Bonus game endpoints: the start (PUT) and the result (POST) of one feeding
// game on one path. Each runs its rule and saves the account and the
// player's bonus state in one write transaction, so results of one game sent
// in parallel credit it once.
//
// The client starts its game on any answer to the start and retries every
// failed result, so the start never refuses a signed-in player: without an
// available game it opens nothing and answers a notice. The result answers
// 401 for a missing, malformed, unknown or expired token; 400 for a body that
// is not a Body; 409, with nothing changed, for a result with no open game
// that is not a repeat of the last credited one; otherwise the user record.
//
// With the test-admin switch, PUT wire::kTestBonus sets an account's
// bonusGameAvailable, so a test can open the game end to end.
#include "engine/core/Json.hpp"
#include "server/Api.hpp"
#include "server/Bonus.hpp"
#include "server/GameState.hpp"
#include "wire/Bonus.hpp"

namespace server {
namespace {

void StartGame(Services& services, const Bonus& rules, const httplib::Request& req,
               httplib::Response& res) {
    std::optional<Account> caller;
    bool opened = false;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller) return;
        auto state = LoadGameState<BonusState>(tx, caller->id, Bonus::kGame);
        opened = rules.Start(*caller, state);
        if (!opened) return;
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Bonus::kGame, state);
    });
    if (!caller) return SendUnauthorized(res);
    ::Bonus::StartNotice notice{opened,
                                opened ? "Bonus game started." : "No bonus game is available."};
    http::SendJson(res, 200, engine::json::Write(notice));
}

void SendResult(Services& services, const Bonus& rules, const httplib::Request& req,
                httplib::Response& res) {
    std::string problem;
    auto claim = Bonus::ReadClaim(req.body, &problem);
    std::optional<Account> caller;
    BonusResult result;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller || !claim) return;
        auto state = LoadGameState<BonusState>(tx, caller->id, Bonus::kGame);
        result = rules.Finish(*caller, state, *claim);
        if (result.outcome != BonusOutcome::Credited) return;
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Bonus::kGame, state);
    });
    if (!caller) return SendUnauthorized(res);
    if (!claim) return http::SendError(res, 400, "bad_body", problem, "Invalid result");
    if (result.outcome == BonusOutcome::NoOpenGame) {
        return http::SendError(res, 409, "no_open_game", "No bonus game is open for this result.",
                               "No bonus game");
    }
    http::SendJson(res, 200, ToJson(caller->info));
}

void SetAvailable(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::string username = http::QueryValue(req, "username").value_or("");
    auto value = http::QueryValue(req, "bonusGameAvailable");
    if (!value || (*value != "true" && *value != "false")) {
        return http::SendError(res, 400, "bad_value", "bonusGameAvailable is true or false.",
                               "Bad value");
    }
    std::optional<UserInfo> updated;
    services.store.Write([&](Store::Tx& tx) {
        auto account = tx.AccountByUsername(username);
        if (!account) return;
        account->info.bonusGameAvailable = *value == "true";
        tx.UpdateAccount(*account);
        updated = account->info;
    });
    if (!updated) {
        return http::SendError(res, 404, "unknown_account", "No account has this login id.",
                               "Unknown account");
    }
    http::SendJson(res, 200, ToJson(*updated));
}

}  // namespace

void AddBonusRoutes(Router& router, Services& services) {
    Bonus rules(services.config.bonus);
    router.Put(wire::kBonus,
               [&services, rules](const httplib::Request& req, httplib::Response& res) {
                   StartGame(services, rules, req, res);
               });
    router.Post(wire::kBonus,
                [&services, rules](const httplib::Request& req, httplib::Response& res) {
                    SendResult(services, rules, req, res);
                });
    if (services.config.testAdmin) {
        router.Put(wire::kTestBonus,
                   [&services](const httplib::Request& req, httplib::Response& res) {
                       SetAvailable(services, req, res);
                   });
    }
}

}  // namespace server
