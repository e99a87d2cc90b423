#pragma once
// Roulette: the rules of a roulette spin. Which bet lists are played, what a
// bet pays, the winning number and the booking of the result on an account.
// Plain records in and out, with no HTTP and no SQL: the caller checks the
// bets against the balance it read, draws and settles inside one store
// transaction, so a spin books against exactly the balance it was checked on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Accounts.hpp"
#include "server/Records.hpp"
#include "server/Rng.hpp"

namespace server {

// One accepted bet: distinct numbers from 0 to 36, ascending, and its coins.
struct RouletteWager {
    std::vector<int> numbers;
    int bet = 0;
};

// An accepted bet list and the coins it takes from the balance.
struct RouletteStake {
    std::vector<RouletteWager> wagers;
    int64_t total = 0;
};

enum class RouletteRefusal {
    None,
    BadBets,         // the list is not one the table takes
    NotEnoughMoney,  // the stake is above the balance
    TooLarge,        // a win would take the balance past its int range
};

// Either an accepted stake (`refusal` None) or why the spin is refused, with a text for the player.
struct RouletteCheck {
    RouletteRefusal refusal = RouletteRefusal::None;
    std::string reason;
    RouletteStake stake;
};

class Roulette {
public:
    static constexpr size_t kMaxBets = 200;
    static constexpr int kHighestNumber = 36;

    // What a bet on `covered` distinct numbers pays per coin, besides the coin itself.
    static int Multiplier(size_t covered);

    // Refuses a list that is empty, too long, has a bet without numbers, a number off the
    // table or a stake below one coin; one whose stake is above `balance`; and one whose
    // best outcome would not fit the balance, so a refusal never depends on the draw.
    static RouletteCheck Check(const RequestRouletteBody& body, int balance);

    // The sum of the payouts of the bets that cover `winningNumber`, stakes included.
    static int64_t WonAmount(const RouletteStake& stake, int winningNumber);

    // Uniform from 0 to 36.
    static int DrawNumber(Rng& rng);

    // Books an accepted stake on `account`, whose balance it was checked against:
    // balance − stake + win. The answer carries the account after the spin.
    static RouletteSpinResponse Settle(Account& account, const RouletteStake& stake,
                                       int winningNumber);
};

}  // namespace server
