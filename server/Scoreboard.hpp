#pragma once
// Scoreboard: the ranking rules. Boards rank accounts by one field, highest
// first, older accounts first on ties. An answer holds the top rows and, for a
// caller ranked below them but within the cap, every row down to the caller's,
// because the client finds its own rank by position. Rows of other players
// carry a public id in place of the login id (a login id logs in) and only the
// fields a board shows.
#include <optional>
#include <string_view>

#include "server/Accounts.hpp"

namespace server {

enum class BoardField { CaloriesBalance, Balance, BurnedCalories };

class Scoreboard {
public:
    Scoreboard(int topSize, int callerCap);

    static std::optional<BoardField> FieldNamed(std::string_view name);
    static int Value(const Account& account, BoardField field);

    // Ranks below this are not worth counting exactly: the answer is the top then.
    int CallerCap() const { return callerCap_; }
    // Rows from the top for a caller at 1-based `callerRank` (none: caller unknown).
    int RowCount(std::optional<int> callerRank) const;
    static UserScoreInfo Row(const Account& account, bool isCaller);

private:
    int topSize_;
    int callerCap_;
};

}  // namespace server
