/*
 * Decides how many rows a board answer holds and what each row shows. A request's board name
 * becomes a field through FieldNamed; the caller's rank, counted with CallerCap as the limit, then
 * goes to RowCount, and Row builds the line for each account fetched.
 */
#include "server/Scoreboard.hpp"

#include <algorithm>

namespace server {

// The cap is raised to at least the top size, and reads topSize_, which must stay declared first.
Scoreboard::Scoreboard(int topSize, int callerCap)
    : topSize_(std::max(topSize, 1)), callerCap_(std::max(callerCap, topSize_)) {}

std::optional<BoardField> Scoreboard::FieldNamed(std::string_view name) {
    if (name == "caloriesBalance") return BoardField::CaloriesBalance;
    if (name == "balance") return BoardField::Balance;
    if (name == "burnedCalories") return BoardField::BurnedCalories;
    return std::nullopt;
}

int Scoreboard::Value(const Account& account, BoardField field) {
    switch (field) {
        case BoardField::CaloriesBalance:
            return account.info.caloriesBalance;
        case BoardField::Balance:
            return account.info.balance;
        case BoardField::BurnedCalories:
            return account.info.burnedCalories;
    }
    return 0;
}

// With a top of 10 and a cap of 100, rank 57 gives 57 rows, while ranks 8 and 101 give 10.
int Scoreboard::RowCount(std::optional<int> callerRank) const {
    if (callerRank && *callerRank > topSize_ && *callerRank <= callerCap_) return *callerRank;
    return topSize_;
}

UserScoreInfo Scoreboard::Row(const Account& account, bool isCaller) {
    UserScoreInfo row;
    row.username = isCaller ? account.info.username : account.publicId;
    row.familyName = account.info.familyName;
    row.name = account.info.name;
    row.caloriesBalance = account.info.caloriesBalance;
    row.balance = account.info.balance;
    row.burnedCalories = account.info.burnedCalories;
    return row;
}

}  // namespace server
