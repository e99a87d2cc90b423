// Account endpoints: guest registration, login by id, play-token login, the
// user record, game-visit statistics and the rewarded-video credit.
//
// Refusals, by how each client reads them:
// - guest and login by id are awaited and read as Error first: 404 with `error`;
// - play-token login is a polled post, where only an HTTP error status is a
//   failure: 400 for an unreadable body, 401 when the token proves nothing;
// - every authenticated endpoint: 401 for a missing, malformed, unknown or
//   expired token; statistics 400 for an unknown game; ad credit 409 when the
//   last one is too recent.
#include "server/Api.hpp"
#include "server/Daily.hpp"
#include "server/GameState.hpp"
#include "wire/Routes.hpp"

namespace server {
namespace {

void SendToken(httplib::Response& res, const IssuedToken& token) {
    http::SendJson(res, 200, ToJson(token.answer));
}

void SendUnknownAccount(httplib::Response& res) {
    http::SendError(res, 404, "unknown_account", "No account has this login id.",
                    "Can't log in with this account.");
}

}  // namespace

void AddAccountRoutes(Router& router, Services& services) {
    router.Post(wire::kTokenGuest, [&services](const httplib::Request& req,
                                               httplib::Response& res) {
        int64_t now = services.NowMs();
        Account account =
            services.WithNameRng([&](Rng& rng) { return services.accounts.NewGuest(rng, now); });
        IssuedToken token = services.accounts.IssueToken(now);
        std::optional<int64_t> waitMs;
        services.store.Write([&](Store::Tx& tx) {
            if (!services.guestSignUps.Allow(tx, req.remote_addr, now)) {
                waitMs = services.guestSignUps.WaitMs(tx, req.remote_addr, now);
                return;
            }
            tx.InsertAccount(account);
            tx.InsertToken(token, account.id, now);
        });
        if (waitMs) {
            res.set_header("Retry-After", std::to_string((*waitMs + 999) / 1000));
            http::SendError(res, 429, "too_many_requests",
                            "This address made the most guest accounts allowed for now.",
                            "Too many new accounts from here. Please try again later.");
            return;
        }
        SendToken(res, token);
    });

    router.Put(wire::kTokenCreate,
               [&services](const httplib::Request& req, httplib::Response& res) {
                   std::string username = http::QueryValue(req, "username").value_or("");
                   if (username.empty()) return SendUnknownAccount(res);
                   int64_t now = services.NowMs();
                   std::optional<IssuedToken> token;
                   services.store.Write([&](Store::Tx& tx) {
                       auto account = tx.AccountByUsername(username);
                       if (!account) return;
                       token = services.accounts.IssueToken(now);
                       tx.InsertToken(*token, account->id, now);
                   });
                   if (!token) return SendUnknownAccount(res);
                   SendToken(res, *token);
               });

    router.Post(
        wire::kTokenCreate, [&services](const httplib::Request& req, httplib::Response& res) {
            auto body = ReadUserToken(req.body);
            if (!body) {
                return http::SendError(res, 400, "bad_request",
                                       "The body is not a play-token record.", "Can't log in.");
            }
            int64_t now = services.NowMs();
            std::optional<IssuedToken> token;
            if (services.accounts.AcceptsPlayToken(*body)) {
                services.store.Write([&](Store::Tx& tx) {
                    auto account = tx.AccountByUsername(body->username);
                    if (!account) return;
                    token = services.accounts.IssueToken(now);
                    tx.InsertToken(*token, account->id, now);
                });
            }
            if (!token) {
                return http::SendError(res, 401, "invalid_play_token",
                                       "The play token does not log in to this account.",
                                       "Can't log in.");
            }
            SendToken(res, *token);
        });

    router.Get(wire::kUsersInfo, [&services](const httplib::Request& req, httplib::Response& res) {
        // The record's daily-spin flag follows the wheel's clock: read as it is, and
        // written back only on the rare read that finds it stale.
        std::optional<Account> caller;
        bool stale = false;
        services.store.Read([&](Store::Tx& tx) {
            caller = services.Caller(tx, req);
            if (!caller) return;
            auto state = LoadGameState<DailyState>(tx, caller->id, Daily::kGame);
            stale = Daily::DeriveSpinFlag(*caller, state, services.NowMs());
        });
        if (!caller) return SendUnauthorized(res);
        if (stale) {
            services.store.Write([&](Store::Tx& tx) {
                auto fresh = services.Caller(tx, req);
                if (!fresh) return;
                auto state = LoadGameState<DailyState>(tx, fresh->id, Daily::kGame);
                if (Daily::DeriveSpinFlag(*fresh, state, services.NowMs()))
                    tx.UpdateAccount(*fresh);
                caller = fresh;
            });
        }
        http::SendJson(res, 200, ToJson(caller->info));
    });

    router.Put(
        wire::kStatisticsUpdate, [&services](const httplib::Request& req, httplib::Response& res) {
            bool authorized = false;
            std::optional<GameVisits> visits;
            std::string name = http::QueryValue(req, "name").value_or("");
            services.store.Write([&](Store::Tx& tx) {
                auto caller = services.Caller(tx, req);
                if (!caller) return;
                authorized = true;
                if (!Accounts::IsGameName(name)) return;
                visits = GameVisits{name, tx.CountVisit(caller->id, name)};
            });
            if (!authorized) return SendUnauthorized(res);
            if (!visits) {
                return http::SendError(res, 400, "unknown_game",
                                       "Visits are counted for slots, roulette and bingo only.",
                                       "Unknown game");
            }
            http::SendJson(res, 200, ToJson(*visits));
        });

    router.Put(wire::kTrainingBalanceUpdate,
               [&services](const httplib::Request& req, httplib::Response& res) {
                   std::optional<Account> caller;
                   bool credited = false;
                   services.store.Write([&](Store::Tx& tx) {
                       caller = services.Caller(tx, req);
                       if (!caller) return;
                       // Read inside the transaction, so credits of one account see the clock in
                       // order.
                       credited = services.accounts.CreditAdReward(*caller, services.NowMs());
                       if (credited) tx.UpdateAccount(*caller);
                   });
                   if (!caller) return SendUnauthorized(res);
                   if (!credited) {
                       return http::SendError(res, 409, "too_soon",
                                              "The last video reward was paid too recently.",
                                              "Please try again later.");
                   }
                   http::SendJson(res, 200, ToJson(caller->info));
               });
}

}  // namespace server
