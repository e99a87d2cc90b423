/*
 * Checks the blackjack rules without a scene or a running loop: hand values, the comparison of two
 * hands, card names, the deck and the player's cash. Hands are built from bare ranks, so suits
 * play no part in the value and comparison tables. The deck tests use either a seeded generator,
 * for a repeatable shuffle, or Deck::Stacked, for a known order. Each test builds its own objects,
 * so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "blackjack/Deck.hpp"
#include "blackjack/Hand.hpp"
#include "blackjack/Player.hpp"
#include "engine/core/Log.hpp"

using namespace BlackJackModel;

namespace {

// Gives every card the same suit, so a list such as {7, 7, 7} makes a hand no real deck could
// deal; that is fine where only ranks count.
Hand HandOf(std::vector<int> ranks) {
    Hand hand;
    for (int rank : ranks) hand.cards.push_back(Card{Suit::Hearts, rank});
    return hand;
}

struct ValueCase {
    std::vector<int> ranks;
    int value;
    bool blackjack;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages instead of
// dumping the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.ranks.size() << " cards worth " << c.value;
}

class HandValue : public ::testing::TestWithParam<ValueCase> {};

// At most one ace counts eleven, and only while the total stays within 21: {1, 1, 9} is 11 + 1 + 9
// = 21, but {1, 5, 13} would be 26 that way and so counts 1 + 5 + 10 = 16.
TEST_P(HandValue, CountsAcesOnceAtEleven) {
    const auto& c = GetParam();
    Hand hand = HandOf(c.ranks);
    EXPECT_EQ(CalculateHand(hand), c.value);
    // A total of 21 is not enough for a blackjack: {1, 13, 12} and {7, 7, 7} reach it with three
    // cards and are expected to be false.
    EXPECT_EQ(IsBlackjack(hand), c.blackjack);
    EXPECT_EQ(isBreaking(hand), c.value > 21);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandValue,
    ::testing::Values(ValueCase{{1, 13}, 21, true}, ValueCase{{10, 1}, 21, true},
                      ValueCase{{1, 1, 9}, 21, false}, ValueCase{{1, 13, 12}, 21, false},
                      ValueCase{{1, 1}, 12, false}, ValueCase{{1, 1, 1, 8}, 21, false},
                      ValueCase{{1, 6, 1, 9}, 17, false}, ValueCase{{1, 9, 1, 13}, 21, false},
                      ValueCase{{1, 5}, 16, false}, ValueCase{{1, 5, 13}, 16, false},
                      ValueCase{{10, 11}, 20, false}, ValueCase{{12, 13}, 20, false},
                      ValueCase{{10, 13, 2}, 22, false}, ValueCase{{7, 7, 7}, 21, false},
                      ValueCase{{2, 3}, 5, false}, ValueCase{{}, 0, false}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest accepts only unique names of letters, digits and underscores, so {1, 13}
        // becomes Ranks_1_13.
        std::string name = "Ranks";
        for (int rank : info.param.ranks) name += "_" + std::to_string(rank);
        return info.param.ranks.empty() ? std::string("Empty") : name;
    });

TEST(CompareHands, PlayerBreakingLosesFirstThenDealerBreakingThenHigherWins) {
    struct Case {
        std::vector<int> dealer, player;
        GameResult result;
    };
    const std::vector<Case> cases = {
        {{10, 10, 5}, {10, 10, 2}, GameResult::PlayerLose},  // both broken: the player loses
        {{10, 6, 10}, {10, 2}, GameResult::DealerLose},
        {{10, 7}, {10, 9}, GameResult::DealerLose},
        {{10, 13}, {12, 11}, GameResult::Tie},
        {{10, 9}, {10, 7}, GameResult::PlayerLose},
        {{1, 13}, {7, 7, 7}, GameResult::Tie},  // a two-card 21 is not better here
    };
    // The dealer's hand is the first argument; swapping the two would turn the win and loss rows
    // around.
    for (const auto& c : cases)
        EXPECT_EQ(compareHands(HandOf(c.dealer), HandOf(c.player)), c.result)
            << CalculateHand(HandOf(c.dealer)) << " vs " << CalculateHand(HandOf(c.player));
}

TEST(Card, TextFormNamesSuitAndRank) {
    EXPECT_EQ((Card{Suit::Spades, 1}).ToString(), "card_spades_1");
    EXPECT_EQ((Card{Suit::Hearts, 12}).ToString(), "card_hearts_12");
    EXPECT_EQ((Card{Suit::Diamonds, 10}).ToString(), "card_diamonds_10");
    EXPECT_EQ((Card{Suit::Clubs, 13}).PictureName(), "Textures/Cards/card_clubs_13");
}

TEST(Deck, IsAShuffledPermutationReproducibleFromTheSeed) {
    // Two generators with one seed, because a shared one could have moved on by the time the
    // second deck is shuffled.
    engine::RandomGenerator a(7), b(7);
    Deck first(a), second(b);
    EXPECT_EQ(first.cards, second.cards);
    EXPECT_EQ(first.dealerIndex, 0);

    // The set drops duplicates, so a repeated card would leave fewer than 52 names.
    std::set<std::string> names;
    for (const Card& card : first.cards) names.insert(card.ToString());
    EXPECT_EQ(names.size(), 52u);

    // With nothing to put on top, the deck stays in suit blocks of thirteen: the five of hearts
    // sits at 13 + 4 = 17 and the king of clubs comes last at 51.
    Deck fresh = Deck::Stacked({});
    EXPECT_EQ(fresh.cards[0], (Card{Suit::Spades, 1}));
    EXPECT_EQ(fresh.cards[13 + 4], (Card{Suit::Hearts, 5}));
    EXPECT_EQ(fresh.cards[51], (Card{Suit::Clubs, 13}));
    EXPECT_NE(first.cards, fresh.cards);
}

TEST(Deck, DealsEachCardOnceThenReshufflesOnTheFiftyThirdDeal) {
    engine::RandomGenerator random(11);
    Deck deck(random);
    std::set<std::string> dealt;
    for (int i = 0; i < 52; ++i) dealt.insert(deck.Deal().ToString());
    EXPECT_EQ(dealt.size(), 52u);
    EXPECT_EQ(deck.dealerIndex, 52);

    // A copy, since the next deal reorders the deck's own cards.
    auto before = deck.cards;
    Card next = deck.Deal();
    // The 53rd deal shuffles, starts again at the front and hands out card 0, which leaves the
    // index at 1.
    EXPECT_EQ(deck.dealerIndex, 1);
    EXPECT_NE(deck.cards, before);
    EXPECT_EQ(next, deck.cards[0]);
}

TEST(Deck, StackedDeckDealsTheGivenOrderFirstAndStaysComplete) {
    std::vector<Card> top = {{Suit::Clubs, 1}, {Suit::Hearts, 13}, {Suit::Spades, 7}};
    Deck deck = Deck::Stacked(top);
    for (const Card& card : top) EXPECT_EQ(deck.Deal(), card);
    // Counts the whole deck, dealt cards included: had the chosen cards overwritten others instead
    // of moving to the top, names would be missing.
    std::set<std::string> names;
    for (const Card& card : deck.cards) names.insert(card.ToString());
    EXPECT_EQ(names.size(), 52u);
}

TEST(Player, CashSetterStoresZeroForNegatives) {
    Player player;
    EXPECT_EQ(player.Cash(), Player::StartingCash);
    player.SetCash(-10);
    EXPECT_EQ(player.Cash(), 0);
    player.AddCash(25);
    EXPECT_EQ(player.Cash(), 25);
    // 25 - 100 is stored as 0, not -75, so AddCash keeps the same floor as the setter.
    player.AddCash(-100);
    EXPECT_EQ(player.Cash(), 0);
}

TEST(Player, BetCashTakesOnlyWhatTheCashCoversAndRefusesNegatives) {
    std::vector<std::string> errors;
    // The listener holds a reference to the local list, so it has to be removed before the test
    // returns.
    int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });

    Player player("P", 150);
    EXPECT_TRUE(player.BetCash(100));
    EXPECT_EQ(player.bet, 100);
    EXPECT_EQ(player.Cash(), 50);

    // 55 is more than the 50 left. The refusal changes neither bet nor cash and logs no error,
    // which the one-entry list below confirms.
    EXPECT_FALSE(player.BetCash(55));
    EXPECT_EQ(player.bet, 100);
    EXPECT_EQ(player.Cash(), 50);

    EXPECT_FALSE(player.BetCash(-5));
    EXPECT_EQ(player.bet, 100);
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid bet amount -5"});

    player.ResetBet();
    EXPECT_EQ(player.bet, 0);
    engine::Log::RemoveListener(listener);
}

TEST(Player, CardsGoToTheActiveHand) {
    Player player;
    // Compares addresses: the active hand is the player's own member, so cards pushed through it
    // land in the player.
    EXPECT_EQ(&player.ActivePlayerHand(), &player.Hand);
    player.ActivateSecondHand();
    player.ActivePlayerHand().cards.push_back({Suit::Spades, 3});
    EXPECT_EQ(player.Hand2.Size(), 1);
    EXPECT_EQ(player.Hand.Size(), 0);
}

}  // namespace
