// Scoreboard endpoint. The client ranks by array position and finds itself by
// its login id, so the array runs from rank 1 down to the caller when the
// caller ranks below the top (within the cap). Other players' rows carry
// public ids: a login id logs in. A caller without a valid token still gets
// the top rows, since a polled post turns any refusal into a retry popup; only
// a malformed or unknown board is refused (400).
#include "server/Api.hpp"
#include "wire/Routes.hpp"

namespace server {

void AddScoreboardRoutes(Router& router, Services& services) {
    router.Post(
        wire::kUsersScore, [&services](const httplib::Request& req, httplib::Response& res) {
            auto query = ReadQuery(req.body);
            if (!query) {
                return http::SendError(res, 400, "bad_request", "The body is not a board query.",
                                       "Unknown board");
            }
            auto field = Scoreboard::FieldNamed(query->query);
            if (!field) {
                return http::SendError(res, 400, "unknown_board",
                                       "Boards are caloriesBalance, balance and burnedCalories.",
                                       "Unknown board");
            }
            const Scoreboard& board = services.scoreboard;
            std::vector<UserScoreInfo> rows;
            services.store.Read([&](Store::Tx& tx) {
                auto caller = services.Caller(tx, req);
                std::optional<int> rank;
                if (caller) rank = tx.Rank(*field, *caller, board.CallerCap());
                for (const Account& account : tx.Board(*field, board.RowCount(rank))) {
                    rows.push_back(Scoreboard::Row(account, caller && caller->id == account.id));
                }
            });
            http::SendJson(res, 200, ToJson(rows));
        });
}

}  // namespace server
