#pragma once
// The route paths of the app shell, as both sides write them. Each game's
// routes stand beside its records (wire/Roulette.hpp, ...). A path that takes
// a query ends with its "name=" and the caller appends the encoded value.
namespace wire {

inline constexpr const char* kTokenGuest = "/api/token/guest";
inline constexpr const char* kTokenCreate = "/api/token/create";
inline constexpr const char* kTokenCreateByName = "/api/token/create?username=";
inline constexpr const char* kUsersInfo = "/api/users/info";
inline constexpr const char* kStatisticsUpdate = "/api/statistics/update";
inline constexpr const char* kStatisticsUpdateByName = "/api/statistics/update?name=";
inline constexpr const char* kTrainingBalanceUpdate = "/api/training/balance/update";
inline constexpr const char* kUsersScore = "/api/users/score";
inline constexpr const char* kTestUser = "/api/test/user";

}  // namespace wire
