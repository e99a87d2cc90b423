#pragma once
// Api: the endpoint groups of the server. Each Add* function registers one
// group's routes; a handler reads the request, runs the group's rules inside
// one store transaction and writes the answer or the group's refusal. Which
// status a refusal carries is chosen per endpoint, by how its client reads
// failures, and written next to the route.
#include <optional>
#include <string>

#include "server/Http.hpp"
#include "server/Services.hpp"

namespace server {

void AddAccountRoutes(Router& router, Services& services);
void AddScoreboardRoutes(Router& router, Services& services);
void AddRouletteRoutes(Router& router, Services& services);
void AddSlotRoutes(Router& router, Services& services);
void AddBonusRoutes(Router& router, Services& services);
void AddGymRoutes(Router& router, Services& services);
void AddDailyRoutes(Router& router, Services& services);
void AddTestAdminRoutes(Router& router, Services& services);

enum class SetBalancesResult { Done, UnknownAccount, BadValue };
SetBalancesResult SetUserBalances(Services& services, const std::string& username,
                                  std::optional<int> balance, std::optional<int> caloriesBalance,
                                  UserInfo* updated = nullptr);

}  // namespace server
