// Gym endpoints: the catalogue, the player's gym state, buying, starting,
// the elapsed time and the finish. Each request runs its rule in one write
// transaction over the player's account and gym state, so parallel buys pay
// once and two finishes burn once.
//
// Statuses follow how the client reads each answer: the buy reads an error
// status as a refusal and shows its message, so refusals are 409 + Error
// ("status" 409) and a malformed body 400. Start and time treat any error
// status as a lost connection and retry, so their refusals are 200 + Error
// with "status" 409 (400 for a malformed start body) and a message the
// player sees. The finish always answers 2xx: it says in its message why
// nothing was burned. A missing, unknown or expired token is 401 everywhere.
// There is no time-update route: nothing shortens a training yet.
#include "engine/core/Json.hpp"
#include "server/Api.hpp"
#include "server/GameState.hpp"
#include "server/Gym.hpp"
#include "wire/Gym.hpp"

namespace server {
namespace {

const Gym& Rules() {
    static const Gym gym;
    return gym;
}

void SendRefusalAs200(httplib::Response& res, int status, const std::string& message) {
    Error refusal{"gym_refused", message, message, status};
    http::SendJson(res, 200, ToJson(refusal));
}

void Catalogue(Services& services, const httplib::Request& req, httplib::Response& res) {
    bool known = false;
    services.store.Read([&](Store::Tx& tx) { known = services.Caller(tx, req).has_value(); });
    if (!known) return SendUnauthorized(res);
    http::SendJson(res, 200, engine::json::Write(Equipmets{Rules().Catalogue()}));
}

void State(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<UserInfoAndEquipments> answer;
    services.store.Read([&](Store::Tx& tx) {
        auto caller = services.Caller(tx, req);
        if (!caller) return;
        auto state = LoadGameState<GymState>(tx, caller->id, Gym::kGameName);
        answer = Rules().StateOf(state, caller->info);
    });
    if (!answer) return SendUnauthorized(res);
    http::SendJson(res, 200, WriteGymState(*answer));
}

void Buy(Services& services, const httplib::Request& req, httplib::Response& res) {
    auto body = ReadEquipmentName(req.body);
    std::optional<Account> caller;
    GymVerdict verdict;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller || !body) return;
        auto state = LoadGameState<GymState>(tx, caller->id, Gym::kGameName);
        verdict = Rules().Buy(state, *caller, body->equipment);
        if (!verdict) return;
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Gym::kGameName, state);
    });
    if (!caller) return SendUnauthorized(res);
    if (!body) {
        return http::SendError(res, 400, "bad_body",
                               "The body must be an object with the equipment's name.",
                               "Bad request");
    }
    if (!verdict) return http::SendError(res, 409, "gym_refused", verdict.message, verdict.message);
    http::SendJson(res, 200, engine::json::Write(*Rules().Find(body->equipment)));
}

void Start(Services& services, const httplib::Request& req, httplib::Response& res) {
    auto body = ReadEquipmentName(req.body);
    std::optional<Account> caller;
    GymVerdict verdict;
    UserInfoAndEquipments answer;
    services.store.Write([&](Store::Tx& tx) {
        caller = services.Caller(tx, req);
        if (!caller || !body) return;
        auto state = LoadGameState<GymState>(tx, caller->id, Gym::kGameName);
        verdict = Rules().Start(state, body->equipment, services.NowMs());
        if (!verdict) return;
        SaveGameState(tx, caller->id, Gym::kGameName, state);
        answer = Rules().StateOf(state, caller->info);
    });
    if (!caller) return SendUnauthorized(res);
    if (!body) return SendRefusalAs200(res, 400, "The equipment could not be read.");
    if (!verdict) return SendRefusalAs200(res, 409, verdict.message);
    http::SendJson(res, 200, WriteGymState(answer));
}

void Time(Services& services, const httplib::Request& req, httplib::Response& res) {
    bool known = false;
    std::optional<int> elapsed;
    services.store.Read([&](Store::Tx& tx) {
        auto caller = services.Caller(tx, req);
        if (!caller) return;
        known = true;
        auto state = LoadGameState<GymState>(tx, caller->id, Gym::kGameName);
        elapsed = Rules().Elapsed(state, services.NowMs());
    });
    if (!known) return SendUnauthorized(res);
    if (!elapsed) return SendRefusalAs200(res, 409, Gym::RefusalText(GymRefusal::NoTraining));
    http::SendJson(res, 200, std::to_string(*elapsed));
}

void Finish(Services& services, const httplib::Request& req, httplib::Response& res) {
    std::optional<FinishTrainMessage> answer;
    services.store.Write([&](Store::Tx& tx) {
        auto caller = services.Caller(tx, req);
        if (!caller) return;
        auto state = LoadGameState<GymState>(tx, caller->id, Gym::kGameName);
        answer = Rules().Finish(state, *caller, services.NowMs());
        tx.UpdateAccount(*caller);
        SaveGameState(tx, caller->id, Gym::kGameName, state);
    });
    if (!answer) return SendUnauthorized(res);
    http::SendJson(res, 200, engine::json::Write(*answer));
}

template <void (*Handler)(Services&, const httplib::Request&, httplib::Response&)>
Router::Handler Bind(Services& services) {
    return [&services](const httplib::Request& req, httplib::Response& res) {
        Handler(services, req, res);
    };
}

}  // namespace

void AddGymRoutes(Router& router, Services& services) {
    router.Get(wire::kTrainingEquipments, Bind<Catalogue>(services));
    router.Get(wire::kTrainingUserEquipments, Bind<State>(services));
    router.Post(wire::kTrainingEquipmentBuy, Bind<Buy>(services));
    router.Put(wire::kTrainingStart, Bind<Start>(services));
    router.Get(wire::kTrainingTime, Bind<Time>(services));
    router.Put(wire::kTrainingFinish, Bind<Finish>(services));
}

}  // namespace server
