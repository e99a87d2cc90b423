// Test-only admin endpoint: sets an account's coins and calories, so a test can
// drive the calorie gate end to end. Registered only when the server runs with
// the test-admin switch; otherwise its path answers 404 like any unknown one.
#include <charconv>

#include "server/Api.hpp"
#include "wire/Routes.hpp"

namespace server {
namespace {

// Nothing: absent. A value that is not a whole number in int range makes `ok` false.
std::optional<int> IntParam(const httplib::Request& req, const char* key, bool& ok) {
    auto text = http::QueryValue(req, key);
    if (!text) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) {
        ok = false;
        return std::nullopt;
    }
    return value;
}

}  // namespace

SetBalancesResult SetUserBalances(Services& services, const std::string& username,
                                  std::optional<int> balance, std::optional<int> caloriesBalance,
                                  UserInfo* updated) {
    auto result = SetBalancesResult::UnknownAccount;
    services.store.Write([&](Store::Tx& tx) {
        auto account = tx.AccountByUsername(username);
        if (!account) return;
        if (!Accounts::SetBalances(*account, balance, caloriesBalance)) {
            result = SetBalancesResult::BadValue;
            return;
        }
        tx.UpdateAccount(*account);
        if (updated) *updated = account->info;
        result = SetBalancesResult::Done;
    });
    return result;
}

void AddTestAdminRoutes(Router& router, Services& services) {
    router.Put(wire::kTestUser, [&services](const httplib::Request& req, httplib::Response& res) {
        std::string username = http::QueryValue(req, "username").value_or("");
        bool ok = true;
        auto balance = IntParam(req, "balance", ok);
        auto calories = IntParam(req, "caloriesBalance", ok);
        if (!ok) {
            return http::SendError(res, 400, "bad_value",
                                   "balance and caloriesBalance are whole numbers from 0.",
                                   "Bad value");
        }
        UserInfo updated;
        switch (SetUserBalances(services, username, balance, calories, &updated)) {
            case SetBalancesResult::UnknownAccount:
                return http::SendError(res, 404, "unknown_account", "No account has this login id.",
                                       "Unknown account");
            case SetBalancesResult::BadValue:
                return http::SendError(res, 400, "bad_value",
                                       "balance and caloriesBalance are whole numbers from 0.",
                                       "Bad value");
            case SetBalancesResult::Done:
                break;
        }
        http::SendJson(res, 200, ToJson(updated));
    });
}

}  // namespace server
