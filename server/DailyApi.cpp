// Daily reward endpoints: the prize wheel's spin and clock, and the bonus
// ladder's list and claim. Each request runs its rule in one write
// transaction on the player's daily state and account, so two requests of
// one player at once book once.
//
// Refusals, by how each client reads them:
// - the spin is read error-first and any HTTP error status is retried: a spin
//   within 24 hours answers HTTP 200 with an Error whose message the player
//   sees, nothing credited;
// - the clock answers a bare number of seconds, never an Error, for a known
//   player;
// - a claim is refused only by an Error with status 503 in the body: every
//   refusal (day not reached or already paid, off the ladder, malformed body,
//   a missing or expired token) answers HTTP 409 (401 for the token) with it.
// Every authenticated endpoint answers 401 for a missing, malformed, unknown
// or expired token. The account's dailySpinAvailable follows the last spin on
// every one of these requests.
#include <string>

#include "engine/core/Json.hpp"
#include "server/Api.hpp"
#include "server/Daily.hpp"
#include "server/GameState.hpp"
#include "wire/Rewards.hpp"

namespace server {
namespace {

constexpr int kClaimRefusedStatus = 503;

Error RefusalOf(const char* code, const std::string& message, int status) {
    Error error;
    error.error = code;
    error.error_descrition = message;
    error.message = message;
    error.status = status;
    return error;
}

const char* CodeOf(DailyRefusal refusal) {
    switch (refusal) {
        case DailyRefusal::TooSoon:
            return "too_soon";
        case DailyRefusal::BadDay:
            return "bad_day";
        case DailyRefusal::NotReached:
            return "not_reached";
        case DailyRefusal::Claimed:
            return "already_claimed";
        case DailyRefusal::TooLarge:
            return "balance_limit";
        case DailyRefusal::None:
            break;
    }
    return "refused";
}

void Spin(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<Account> caller;
    DailyOutcome outcome;
    std::optional<RewardItem> item;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller) return;
        int64_t now = services.NowMs();
        auto state = LoadGameState<DailyState>(tx, caller->id, Daily::kGame);
        outcome = Daily::CheckSpin(*caller, state, now);
        if (outcome.refusal != DailyRefusal::None) {
            if (Daily::DeriveSpinFlag(*caller, state, now)) tx.UpdateAccount(*caller);
            return;
        }
        int position = services.WithRng(Daily::DrawSegment);
        item = Daily::SettleSpin(*caller, state, position, now);
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Daily::kGame, state);
    });
    if (!caller) return SendUnauthorized(res);
    if (!item) {
        // HTTP 200: the wheel's client retries any error status, and this one must be seen.
        return http::SendJson(res, 200,
                              ToJson(RefusalOf(CodeOf(outcome.refusal), outcome.message, 409)));
    }
    http::SendJson(res, 200, engine::json::Write(*item));
}

void Time(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<Account> caller;
    int64_t seconds = 0;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller) return;
        int64_t now = services.NowMs();
        auto state = LoadGameState<DailyState>(tx, caller->id, Daily::kGame);
        seconds = Daily::SecondsSinceSpin(state, now);
        if (Daily::DeriveSpinFlag(*caller, state, now)) tx.UpdateAccount(*caller);
    });
    if (!caller) return SendUnauthorized(res);
    http::SendJson(res, 200, std::to_string(seconds));
}

void Ladder(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<Account> caller;
    GradualAwardInfo info;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller) return;
        int64_t now = services.NowMs();
        auto state = LoadGameState<DailyState>(tx, caller->id, Daily::kGame);
        Daily::SignIn(state, now);
        if (Daily::DeriveSpinFlag(*caller, state, now)) tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Daily::kGame, state);
        info = Daily::Info(*caller, state);
    });
    if (!caller) return SendUnauthorized(res);
    http::SendJson(res, 200, engine::json::Write(info));
}

void Claim(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::string problem;
    auto body = Daily::ReadClaim(req.body, &problem);
    std::optional<Account> caller;
    DailyOutcome outcome;
    GradualAwardInfo info;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller || !body) return;
        int64_t now = services.NowMs();
        auto state = LoadGameState<DailyState>(tx, caller->id, Daily::kGame);
        Daily::SignIn(state, now);
        outcome = Daily::Claim(*caller, state, body->awardDay, now);
        Daily::DeriveSpinFlag(*caller, state, now);
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Daily::kGame, state);
        info = Daily::Info(*caller, state);
    });
    if (!caller) {
        return http::SendJson(
            res, 401,
            ToJson(RefusalOf("unauthorized", "Please log in again.", kClaimRefusedStatus)));
    }
    if (!body) {
        return http::SendJson(res, 409,
                              ToJson(RefusalOf("bad_request", problem, kClaimRefusedStatus)));
    }
    if (outcome.refusal != DailyRefusal::None) {
        return http::SendJson(
            res, 409,
            ToJson(RefusalOf(CodeOf(outcome.refusal), outcome.message, kClaimRefusedStatus)));
    }
    http::SendJson(res, 200, engine::json::Write(info));
}

}  // namespace

void AddDailyRoutes(Router& router, Services& services) {
    router.Post(wire::kDailySpin, [&services](const httplib::Request& req, httplib::Response& res) {
        Spin(services, req, res);
    });
    router.Get(wire::kDailyTime, [&services](const httplib::Request& req, httplib::Response& res) {
        Time(services, req, res);
    });
    router.Get(wire::kDailyBonus, [&services](const httplib::Request& req, httplib::Response& res) {
        Ladder(services, req, res);
    });
    router.Put(wire::kDailyBonus, [&services](const httplib::Request& req, httplib::Response& res) {
        Claim(services, req, res);
    });
}

}  // namespace server
