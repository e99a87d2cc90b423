// Rounds at the table, played through the buttons with a stacked deck.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "blackjack/BlackJackScene.hpp"
#include "blackjack/GameController.hpp"
#include "blackjack/Lerp.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"

using BlackJackModel::Card;
using BlackJackModel::Deck;
using BlackJackModel::State;
using BlackJackModel::Suit;

namespace {

Card S(int rank) {
    return {Suit::Spades, rank};
}
Card H(int rank) {
    return {Suit::Hearts, rank};
}
Card D(int rank) {
    return {Suit::Diamonds, rank};
}
Card C(int rank) {
    return {Suit::Clubs, rank};
}

// Loads the BlackJack scene anew for each test and plays it through simulated clicks, advancing
// the loop by hand. Tests that care about the cards stack the deck before betting.
class Table : public ::testing::Test {
protected:
    // The scene must be registered before it can be loaded by name, and the controller is looked
    // up after one step of the loop. A fatal failure here keeps the test body from running, so
    // tests may use game without checking it.
    void SetUp() override {
        RegisterBlackJackScene();
        ASSERT_NE(engine::SceneManager::LoadScene("BlackJack"), nullptr);
        loop.Step();
        game = engine::FindObjectOfType<Controller::GameController>();
        ASSERT_NE(game, nullptr);
    }

    // The cards the next round deals, in order: player, player, dealer, dealer, then draws.
    void Stack(const std::vector<Card>& cards) { game->deck = Deck::Stacked(cards); }

    // The name is a path below the canvas and may go deeper, as in "SplitPanel/Box/YesButton".
    // Hidden objects are found too, which Visible relies on.
    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find("BlackJack/Canvas/" + name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Steps the loop twice after the click; the tests read texts and state straight afterwards
    // without waiting themselves.
    void Click(const std::string& name) {
        engine::SimulatedInput::Click(Object(name));
        loop.Step();
        loop.Step();
    }
    std::string TextOf(const std::string& name) {
        auto* text = Object(name).GetComponent<engine::Text>();
        return text ? text->text : "<no text>";
    }
    bool Visible(const std::string& name) { return Object(name).activeInHierarchy(); }
    // Cards on the table are children of their area, so for PlayerCards or DealerCards this is the
    // number of cards shown there.
    int ChildCount(const std::string& name) {
        return static_cast<int>(Object(name).children().size());
    }
    State Now() const { return game->GameState.State; }
    // The limit turns a round that never gets there into a false result instead of an endless
    // wait.
    bool RunUntilState(State state) {
        return loop.RunUntil([&] { return Now() == state; }, 3000);
    }
    // Bets and waits for the player's turn (or the round's end after a blackjack).
    void BetAndDeal() {
        // The outcome of the wait is dropped, so a test that depends on one of the two states has
        // to assert it.
        Click("BetButton");
        loop.RunUntil(
            [&] { return Now() == State::WaitForPlayerToAct || Now() == State::WaitForRestart; },
            3000);
    }
    void FinishRound() {
        // A fatal failure leaves only this helper, not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(RunUntilState(State::WaitForRestart));
        loop.RunFor(1.5);  // let the last card land
    }
    BlackJackModel::Player& player() { return game->PlayerController->Player; }

    engine::testing::Loop loop;
    // Not owned: it points at the controller inside the loaded scene.
    Controller::GameController* game = nullptr;
};

TEST_F(Table, StartsBettingWithTheChosenBetShown) {
    EXPECT_EQ(Now(), State::Betting);
    // BetAmount shows the bet being chosen and BetText the bet already placed, hence 100 and 0
    // before the round.
    EXPECT_EQ(TextOf("BetAmount"), "Bet 100");
    EXPECT_EQ(TextOf("BetText"), "0");
    EXPECT_FALSE(Visible("SplitPanel"));
    EXPECT_FALSE(Visible("ResultText"));
    EXPECT_EQ(player().Cash(), BlackJackModel::Player::StartingCash);
    // Neither button may act before a bet: the state stays and no card appears.
    Click("HitButton");
    Click("StandButton");
    EXPECT_EQ(Now(), State::Betting);
    EXPECT_EQ(ChildCount("PlayerCards"), 0);
}

TEST_F(Table, BlackjackEndsTheRoundBeforeTheDealerGetsCards) {
    // The player's first two cards make 11 + 10 = 21, so the ten and nine meant for the dealer are
    // never dealt.
    Stack({S(1), H(13), C(10), D(9)});
    Click("BetButton");
    EXPECT_EQ(TextOf("BetText"), "100");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Dealer Lose To Blackjack");
    EXPECT_TRUE(Visible("ResultText"));
    EXPECT_EQ(ChildCount("DealerCards"), 0);
    EXPECT_EQ(game->deck.dealerIndex, 0);  // reshuffled after the round
    EXPECT_EQ(player().bet, 0);
    // The dealt cards stay on the table, named after themselves.
    EXPECT_NE(engine::GameObject::Find("BlackJack/Canvas/PlayerCards/card_spades_1"), nullptr);
    EXPECT_NE(engine::GameObject::Find("BlackJack/Canvas/PlayerCards/card_hearts_13"), nullptr);
}

TEST_F(Table, TieAtTwentyWithTheHoleCardFaceDownUntilTheEnd) {
    // Both sides hold 10 + 10. The dealer's second card, the jack of diamonds, is the one that
    // lies face down.
    Stack({S(13), H(12), C(10), D(11)});
    BetAndDeal();
    ASSERT_EQ(Now(), State::WaitForPlayerToAct);
    EXPECT_EQ(TextOf("PlayerHandValue"), "20");
    EXPECT_EQ(TextOf("DealerHandValue"), "20");  // counts the face-down card
    auto* hole = engine::GameObject::Find("BlackJack/Canvas/DealerCards/card_back");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetComponent<engine::Image>()->sprite, "Textures/Cards/card_back");

    Click("StandButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Tie");
    EXPECT_EQ(TextOf("DealerHandValue"), "20");
    // Still two cards, so the back gave way to the jack rather than gaining a third card beside
    // it.
    EXPECT_EQ(ChildCount("DealerCards"), 2);
    auto* turned = engine::GameObject::Find("BlackJack/Canvas/DealerCards/card_diamonds_11");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetComponent<engine::Image>()->sprite, "Textures/Cards/card_diamonds_11");
}

struct DealerCase {
    const char* name;
    std::vector<Card> dealer;  // two dealt cards, then the draws
    // The full result text. In a win or loss it quotes the points of the winning side.
    std::string result;
    // Cards in front of the dealer at the end, so anything above two is the number of draws plus
    // two.
    int dealerCards;
    friend void PrintTo(const DealerCase& c, std::ostream* os) { *os << c.name; }
};

// Table brings the scene and WithParamInterface the case, since Table itself is not a
// parameterised fixture.
class DealerRule : public Table, public ::testing::WithParamInterface<DealerCase> {};

// The player stands on 19 every time.
TEST_P(DealerRule, DrawsUntilAboveSixteen) {
    const DealerCase& c = GetParam();
    // King and nine give the player a fixed 19, so the outcome turns on the dealer's cards alone.
    // They follow in the order they are dealt.
    std::vector<Card> cards = {S(13), S(9)};
    cards.insert(cards.end(), c.dealer.begin(), c.dealer.end());
    Stack(cards);
    engine::testing::LogCapture log;
    BetAndDeal();
    Click("StandButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), c.result);
    EXPECT_EQ(ChildCount("DealerCards"), c.dealerCards);
    // Of the cases below only Breaks gets here: the dealer draws to 10 + 6 + 10 = 26.
    if (c.result.starts_with("Dealer Lose") && c.dealerCards > 2) {
        EXPECT_TRUE(log.Contains("Dealer hand value "));
    }
}

// The border lies between 16 and 17. 10 + 7 stands although a four is next, while 10 + 6 takes the
// five and reaches 21. 2 + 3 + 4 + 5 is only 14, so a fifth card makes it 20. An ace and a six
// count as 17 and stand as well, leaving the five in the deck.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealerRule,
    ::testing::Values(
        DealerCase{"SeventeenStands",
                   {C(10), D(7), H(4)},
                   "Dealer Lose Player have 19 points DealerLose",
                   2},
        DealerCase{
            "SixteenHits", {C(10), D(6), H(5)}, "Player Lose Dealer have 21 points PlayerLose", 3},
        DealerCase{"HitsAgainBelowSeventeen",
                   {C(2), D(3), H(4), C(5), D(6)},
                   "Player Lose Dealer have 20 points PlayerLose",
                   5},
        DealerCase{"SoftSeventeenStands",
                   {C(1), D(6), H(5)},
                   "Dealer Lose Player have 19 points DealerLose",
                   2},
        DealerCase{
            "Breaks", {C(10), D(6), H(13)}, "Dealer Lose Player have 19 points DealerLose", 3},
        DealerCase{"NineteenTies", {C(12), D(9)}, "Tie", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Table, DoubleDownToTwentyThreeLosesWithoutTheDealerActing) {
    // The player's 10 + 3 takes the king and breaks at 23. The dealer's 9 + 7 = 16 would normally
    // draw, and the five waiting next would make 21, so two dealer cards at the end show that no
    // draw took place.
    Stack({S(10), H(3), C(9), D(7), S(13), H(5)});
    BetAndDeal();
    Click("DoubleButton");
    EXPECT_EQ(TextOf("BetText"), "200");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Player Lose Dealer have 16 points PlayerLose");
    EXPECT_EQ(ChildCount("DealerCards"), 2);
    EXPECT_EQ(ChildCount("PlayerCards"), 3);
    EXPECT_EQ(TextOf("PlayerHandValue"), "23");
}

TEST_F(Table, DoubleDownAtTwentyOneOrLessLetsTheDealerPlay) {
    // 5 + 6 doubles into a ten for 21. The dealer then has to draw on 16, gets the two and loses
    // with 18.
    Stack({S(5), H(6), C(10), D(6), S(10), H(2)});
    BetAndDeal();
    Click("DoubleButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Dealer Lose Player have 21 points DealerLose");
    EXPECT_EQ(ChildCount("DealerCards"), 3);
}

TEST_F(Table, HitPastTwentyOneLoses) {
    // 10 + 6 + 9 = 25. No stand is clicked: breaking ends the player's turn by itself, or the wait
    // for the end would fail.
    Stack({S(10), H(6), C(10), D(8), S(9)});
    BetAndDeal();
    Click("HitButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Player Lose Dealer have 18 points PlayerLose");
    EXPECT_EQ(ChildCount("DealerCards"), 2);
}

TEST_F(Table, SplitOfTwoEqualRanksPlaysBothHands) {
    // After the two eights and the dealer's 10 + 7, the king goes to the first hand, and the two
    // and nine to the second.
    Stack({S(8), H(8), C(10), D(7), S(13), H(2), C(9)});
    engine::testing::LogCapture log;
    BetAndDeal();
    ASSERT_EQ(Now(), State::WaitForPlayerToAct);
    EXPECT_TRUE(log.Contains("need to split hand!"));
    EXPECT_TRUE(Visible("SplitPanel"));
    // The offer interrupts the deal: the state already waits for the player, yet the dealer has no
    // cards until the offer is answered.
    EXPECT_EQ(ChildCount("DealerCards"), 0);

    Click("HitButton");  // the open offer covers the table
    EXPECT_EQ(player().Hand.Size(), 2);

    Click("SplitPanel/Box/YesButton");
    EXPECT_FALSE(Visible("SplitPanel"));
    EXPECT_TRUE(log.Contains("split hands 2"));
    EXPECT_TRUE(log.Contains("First hand card value 8 Second hand card value 8"));
    // Splitting divides the stake of 100 into two halves on display; the player's bet stays at 100
    // and nothing is added.
    EXPECT_EQ(TextOf("BetText"), "50");
    EXPECT_TRUE(Visible("SplitedBet"));
    EXPECT_EQ(TextOf("SplitedBet"), "50");
    EXPECT_EQ(player().bet, 100);
    // The answer lets the deal go on, so the turn has to come round again before the next click.
    ASSERT_TRUE(RunUntilState(State::WaitForPlayerToAct));
    EXPECT_EQ(ChildCount("DealerCards"), 2);

    Click("HitButton");  // first hand: 8 + K
    // With a second hand waiting, standing passes the turn to it and does not end the round.
    Click("StandButton");
    EXPECT_TRUE(player().IsSecondHandActive());
    Click("HitButton");  // second hand: 8 + 2 + 9
    Click("HitButton");
    // Gives the moving cards time to land before the values and counts are read.
    loop.RunFor(1.5);
    EXPECT_EQ(TextOf("PlayerHandValue"), "18");
    EXPECT_EQ(TextOf("PlayerSecondHandValue"), "19");
    EXPECT_EQ(ChildCount("LeftHand"), 2);
    EXPECT_EQ(ChildCount("RightHand"), 3);
    EXPECT_EQ(Now(), State::WaitForPlayerToAct);

    Click("StandButton");
    FinishRound();
    // The hands hold 18 and 19 against the dealer's 17, and the text reports the 19 of the second.
    EXPECT_EQ(TextOf("ResultText"), "Dealer Lose Player have 19 points DealerLose");
    EXPECT_EQ(ChildCount("DealerCards"), 2);
}

TEST_F(Table, ABrokenFirstSplitHandPassesTheTurnToTheSecond) {
    // The first hand goes 8 + 10 = 18, then + 5 = 23. The second gets 8 + 10 = 18, enough against
    // the dealer's 17 even though the first is lost.
    Stack({S(8), H(8), C(10), D(7), S(13), H(5), C(13)});
    BetAndDeal();
    Click("SplitPanel/Box/YesButton");
    ASSERT_TRUE(RunUntilState(State::WaitForPlayerToAct));
    Click("HitButton");  // 18
    Click("HitButton");  // 23: broken
    // No stand was clicked; breaking the first hand alone moved the turn on.
    EXPECT_TRUE(player().IsSecondHandActive());
    Click("HitButton");  // second hand 18
    Click("StandButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Dealer Lose Player have 18 points DealerLose");
}

TEST_F(Table, DecliningTheSplitPlaysOneHand) {
    // Kept together, the eights make 16; the two lifts them to 18, one short of the dealer's 10 +
    // 9.
    Stack({S(8), H(8), C(10), D(9), S(2)});
    BetAndDeal();
    Click("SplitPanel/Box/NoButton");
    EXPECT_FALSE(Visible("SplitPanel"));
    ASSERT_TRUE(RunUntilState(State::WaitForPlayerToAct));
    EXPECT_EQ(ChildCount("DealerCards"), 2);
    EXPECT_FALSE(game->PlayerController->isHandSplited);
    Click("SplitPanel/Box/YesButton");  // hidden: nothing to click
    EXPECT_FALSE(game->PlayerController->isHandSplited);
    Click("HitButton");
    Click("StandButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Player Lose Dealer have 19 points PlayerLose");
}

TEST_F(Table, NegativeBetIsRefusedAndBettingGoesOn) {
    Click("PlusButton");
    EXPECT_EQ(TextOf("BetAmount"), "Bet 105");
    // Each click moves the bet by 5, so 22 of them take 105 down to -5. The buttons do not stop at
    // zero; the refusal comes when the bet is placed.
    for (int i = 0; i < 22; ++i) Click("MinusButton");
    EXPECT_EQ(TextOf("BetAmount"), "Bet -5");
    engine::testing::LogCapture log;
    Click("BetButton");
    EXPECT_TRUE(log.Contains("Invalid bet amount -5", engine::LogLevel::Error));
    EXPECT_EQ(Now(), State::Betting);
    EXPECT_EQ(TextOf("BetText"), "0");
    EXPECT_EQ(player().Cash(), BlackJackModel::Player::StartingCash);
    // Leaves time for a deal, had one started, to put cards on the table.
    loop.RunFor(1);
    EXPECT_EQ(ChildCount("PlayerCards"), 0);
}

TEST_F(Table, BetAboveTheCashIsNotTakenButTheRoundGoesOn) {
    // Lowers only the cash. The chosen bet is still 100, which 50 does not cover, so the round
    // starts with a bet of zero. A negative bet, by contrast, keeps the table in Betting.
    player().SetCash(50);
    Click("BetButton");
    EXPECT_EQ(TextOf("BetText"), "0");
    EXPECT_EQ(player().bet, 0);
    EXPECT_EQ(player().Cash(), 50);
    EXPECT_NE(Now(), State::Betting);
}

TEST_F(Table, RestartClearsTheTableAndReturnsToBetting) {
    // A three-card loss, 25 against 18, leaves cards, texts, a result and a lost stake for the
    // restart to clear.
    Stack({S(10), H(6), C(10), D(8), S(9)});
    BetAndDeal();
    Click("HitButton");
    FinishRound();
    ASSERT_EQ(ChildCount("PlayerCards"), 3);

    Click("RestartButton");
    EXPECT_EQ(Now(), State::Betting);
    EXPECT_EQ(TextOf("BetText"), "0");
    EXPECT_EQ(TextOf("BetAmount"), "Bet 100");
    EXPECT_EQ(TextOf("PlayerHandValue"), "0");
    EXPECT_EQ(TextOf("DealerHandValue"), "0");
    EXPECT_FALSE(Visible("ResultText"));
    EXPECT_EQ(ChildCount("PlayerCards"), 0);
    EXPECT_EQ(ChildCount("DealerCards"), 0);
    // The lost 100 is back: restarting resets the cash instead of carrying the balance over.
    EXPECT_EQ(player().Cash(), BlackJackModel::Player::StartingCash);

    // A second round shows that the table still works after the restart. Two chosen cards suffice,
    // as ace and queen end the round at once.
    Stack({S(1), H(12)});
    Click("BetButton");
    FinishRound();
    EXPECT_EQ(TextOf("ResultText"), "Dealer Lose To Blackjack");
}

TEST_F(Table, RestartDuringADealStopsTheRound) {
    Click("BetButton");
    // Stops partway through the deal. The three seconds after the restart are there so that a deal
    // still running would show its cards.
    loop.RunFor(0.5);
    Click("RestartButton");
    loop.RunFor(3);
    EXPECT_EQ(Now(), State::Betting);
    EXPECT_EQ(ChildCount("PlayerCards"), 0);
    EXPECT_EQ(player().Hand.Size(), 0);
}

TEST(CardPictures, AreDrawnCardFacesWithRankAndSuit) {
    // Registering is enough to make the card pictures known; no scene is loaded here.
    RegisterBlackJackScene();
    // Picks the first drawn shape among the candidates for a name and returns nothing if there is
    // none.
    auto shapeOf = [](std::string_view name) -> std::optional<engine::PictureMap::Shape> {
        for (const auto& picture : engine::PictureMap::Candidates(name))
            if (auto* shape = std::get_if<engine::PictureMap::Shape>(&picture)) return *shape;
        return std::nullopt;
    };
    auto queen = shapeOf("Textures/Cards/card_hearts_12");
    ASSERT_TRUE(queen);
    EXPECT_EQ(queen->kind, engine::PictureMap::ShapeKind::CardFace);
    EXPECT_EQ(queen->rank, "Q");
    EXPECT_EQ(queen->suit, "hearts");
    EXPECT_EQ(shapeOf("Textures/Cards/card_spades_1")->rank, "A");
    EXPECT_EQ(shapeOf("Textures/Cards/card_clubs_10")->rank, "10");
    auto back = shapeOf("Textures/Cards/card_back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, engine::PictureMap::ShapeKind::CardFace);
    // The back is the same kind of shape as a face and differs by having no rank.
    EXPECT_TRUE(back->rank.empty());
    // An unknown suit or a rank above 13 must give no drawn card at all.
    EXPECT_FALSE(shapeOf("Textures/Cards/card_stars_3"));
    EXPECT_FALSE(shapeOf("Textures/Cards/card_hearts_14"));
}

TEST(Lerp, MovesInAStraightLineOverItsDurationAndIgnoresASecondRequest) {
    engine::testing::Loop loop;
    auto& object = engine::GameObject::Create("Card");
    auto& lerp = object.AddComponent<Animation::Lerp>();
    loop.Step();
    object.transform().SetPosition({0, 0, 0});

    bool arrived = false;
    // An empty component whose only job is to run the test's routines on the object.
    struct Waiter : engine::Component {};
    auto& waiter = object.AddComponent<Waiter>();
    // Everything the coroutine needs comes in as a parameter, because parameters are kept in its
    // frame while it is suspended. The pointers must stay valid until it finishes.
    auto wait = [](Animation::Lerp* l, engine::Vec3 end, bool* done) -> engine::Routine {
        co_await l->StartLerping(end);
        *done = true;
    };
    waiter.StartRoutine(wait(&lerp, {100, 50, 0}, &arrived));
    bool ignoredDone = false;
    waiter.StartRoutine(wait(&lerp, {-100, 0, 0}, &ignoredDone));
    // True before any step of the loop: the routine runs at once, and a second request during a
    // move returns without waiting.
    EXPECT_TRUE(ignoredDone);

    loop.RunFor(0.5, 0.05);
    engine::Vec3 half = object.transform().position();
    // Halfway through a one-second move. A frame of 0.05 s covers 5 units in x and 2.5 in y, so
    // the tolerances allow for about one frame.
    EXPECT_NEAR(half.x, 50, 6);
    EXPECT_NEAR(half.y, 25, 3);
    EXPECT_FALSE(arrived);
    loop.RunFor(0.6, 0.05);
    EXPECT_TRUE(arrived);
    // Compared exactly: the move ends on the target itself, and the ignored request has not pulled
    // it towards -100.
    EXPECT_EQ(object.transform().position(), (engine::Vec3{100, 50, 0}));
}

}  // namespace
