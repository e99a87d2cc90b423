/*
 * Checks a bet list, works out its win and books the result. Check turns the raw 64-bit bets into
 * a RouletteStake of sorted, distinct numbers, the form WonAmount counts on. WonAmount serves
 * twice: Check tries it on each possible number to find the largest win, and Settle applies it to
 * the drawn one. Settle changes just the account object it is given; storing it is left to the
 * caller.
 */
#include "server/Roulette.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace server {
namespace {

RouletteCheck Refuse(RouletteRefusal refusal, std::string reason) {
    RouletteCheck check;
    check.refusal = refusal;
    check.reason = std::move(reason);
    return check;
}

}  // namespace

// The default follows 36 / covered - 1, rounded down: 9 numbers pay 3, and 24 pay 0, so a win
// there only returns the stake. Among the listed cases 5 departs from that formula, which would
// give 6.
int Roulette::Multiplier(size_t covered) {
    switch (covered) {
        case 1:
            return 35;
        case 2:
            return 17;
        case 3:
            return 11;
        case 4:
            return 8;
        case 5:
        case 6:
            return 5;
        case 12:
            return 2;
        case 18:
            return 1;
        default:
            if (covered == 0) return 0;
            return std::max(int(36 / covered) - 1, 0);
    }
}

RouletteCheck Roulette::Check(const RequestRouletteBody& body, int balance) {
    if (body.bets.empty()) return Refuse(RouletteRefusal::BadBets, "There are no bets.");
    if (body.bets.size() > kMaxBets) {
        return Refuse(RouletteRefusal::BadBets,
                      fmt::format("At most {} bets go on one spin.", kMaxBets));
    }
    // The shape of the whole list is checked before any money, so a malformed bet is reported even
    // when an earlier one is already above the balance.
    for (size_t i = 0; i < body.bets.size(); ++i) {
        const RouletteBet& bet = body.bets[i];
        if (bet.numbers.empty()) {
            return Refuse(RouletteRefusal::BadBets,
                          fmt::format("Bet {} covers no numbers.", i + 1));
        }
        for (int64_t number : bet.numbers) {
            if (number < 0 || number > kHighestNumber) {
                return Refuse(
                    RouletteRefusal::BadBets,
                    fmt::format("Bet {}: numbers run from 0 to {}.", i + 1, kHighestNumber));
            }
        }
        if (bet.bet < 1) {
            return Refuse(RouletteRefusal::BadBets,
                          fmt::format("Bet {}: a bet is a whole number of coins from 1.", i + 1));
        }
    }
    RouletteCheck check;
    for (const RouletteBet& bet : body.bets) {
        // Comparing with what is left avoids adding a huge stake to the total, which could
        // overflow. A bet that passes is at most the balance, so it fits the int it is stored in
        // below.
        if (bet.bet > int64_t(balance) - check.stake.total) {
            return Refuse(RouletteRefusal::NotEnoughMoney, "Not enough money");
        }
        RouletteWager wager;
        wager.numbers.assign(bet.numbers.begin(), bet.numbers.end());
        // Repeats must go before the payout is chosen by count: {7, 5, 5} becomes {5, 7} and pays
        // as two numbers. The order is needed by the binary search in WonAmount.
        std::sort(wager.numbers.begin(), wager.numbers.end());
        wager.numbers.erase(std::unique(wager.numbers.begin(), wager.numbers.end()),
                            wager.numbers.end());
        wager.bet = int(bet.bet);
        check.stake.total += bet.bet;
        check.stake.wagers.push_back(std::move(wager));
    }
    int64_t bestWin = 0;
    for (int number = 0; number <= kHighestNumber; ++number) {
        bestWin = std::max(bestWin, WonAmount(check.stake, number));
    }
    // With a balance of 2147483647, one coin on a single number could win 36 and end 35 over the
    // limit, so it is refused.
    if (int64_t(balance) - check.stake.total + bestWin > INT_MAX) {
        return Refuse(RouletteRefusal::TooLarge,
                      "A win on these bets would take the balance over its limit.");
    }
    return check;
}

int64_t Roulette::WonAmount(const RouletteStake& stake, int winningNumber) {
    int64_t won = 0;
    for (const RouletteWager& wager : stake.wagers) {
        if (std::binary_search(wager.numbers.begin(), wager.numbers.end(), winningNumber)) {
            // The extra 1 returns the stake: 10 coins on {5, 7} win 10 * (17 + 1) = 180.
            won += int64_t(wager.bet) * (Multiplier(wager.numbers.size()) + 1);
        }
    }
    return won;
}

int Roulette::DrawNumber(Rng& rng) {
    return rng.Int(0, kHighestNumber + 1);
}

RouletteSpinResponse Roulette::Settle(Account& account, const RouletteStake& stake,
                                      int winningNumber) {
    int64_t won = WonAmount(stake, winningNumber);
    int64_t balance = int64_t(account.info.balance) - stake.total + won;
    account.info.balance = int(std::clamp<int64_t>(balance, 0, INT_MAX));

    RouletteSpinResponse answer;
    answer.winningNumber = winningNumber;
    answer.wonAmount = int(std::min<int64_t>(won, INT_MAX));
    answer.userDto.name = account.info.name;
    answer.userDto.familyName = account.info.familyName;
    answer.userDto.rouletteBalance = account.info.balance;
    answer.userDto.level = account.info.level;
    answer.userDto.progress = account.info.progress;
    return answer;
}

}  // namespace server
