// The restaurant lobby and the game states, as the player meets them: tickets
// and clients, tasks and dishes, the end of a game, the extra-balls offer,
// level complete with x2, the delivery and its payments, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BingoFixture.hpp"
#include "app/AppHooks.hpp"
#include "bingo/BingoCard.hpp"
#include "bingo/BingoClient.hpp"
#include "bingo/BingoClientBase.hpp"
#include "bingo/BingoDishInitializer.hpp"
#include "bingo/BingoTasksPanel.hpp"
#include "bingo/GameBingoState.hpp"
#include "bingo/LevelCompleteRewardsState.hpp"
#include "bingo/LevelCompleteState.hpp"
#include "bingo/TryContinueGameState.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "rewards/AnimationRewards.hpp"
#include "ui/MenuState.hpp"
#include "ui/StateMachine.hpp"
#ifdef BINGO_TESTS_HAVE_ADS
#include "ads/AdsScene.hpp"
#include "engine/platform/AdsSdk.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"
#endif

namespace bingotest {
namespace {

using Bingo::BingoClient;
using Bingo::BingoHooks;
using Bingo::Events;
using Project::PlayerData::PlayerDatabase;

// Plays whole rounds in the lobby and follows them through the state machine, whose top state the
// tests read by name with Top. The usual path runs from Menu through Game to TryContinue or
// straight to LevelComplete, then Rewards and back to Menu. Start closes the bag, WinCard gives a
// card its first line, and Offer, EndByDeclining and UntilLobby move the round on from there.
// Coins are compared before and after the delivery, so a payment that is lost or made twice shows
// up as a wrong balance.
class Lobby : public BingoFixture {
protected:
    void Open(int coins = 100) { OpenBingo(1000, "http://127.0.0.1:9", coins); }

    static StateMachine::StateMachine& Machine() {
        return *engine::FindObjectOfType<StateMachine::StateMachine>();
    }
    // An empty machine gives an empty name instead of a null access.
    static std::string Top() {
        auto* state = Machine().LastState();
        return state ? state->name() : "";
    }
    static int Coins() { return PlayerDatabase::PlayerCurrencyBalanceCoins(); }
    template <class T>
    static T& Get() {
        return *engine::FindObjectOfType<T>(true);
    }
    // The lobby's clients in its order (the first takes part first).
    static std::vector<BingoClient*> Clients() {
        std::vector<BingoClient*> clients;
        for (auto& client : Get<Bingo::BingoClientBase>()._currentBingoClients)
            if (client.Get() && !client->IsDestroyed()) clients.push_back(client.Get());
        return clients;
    }
    // Keeps the lobby's order, so entry 0 is the client who takes part first.
    static std::vector<BingoClient*> Active() {
        std::vector<BingoClient*> active;
        for (auto* client : Clients())
            if (client->hasActive) active.push_back(client);
        return active;
    }
    static std::vector<Bingo::BingoTask*> Tasks() {
        std::vector<Bingo::BingoTask*> tasks;
        for (auto& task : Get<Bingo::BingoTasksPanel>().tasks)
            if (task.Get()) tasks.push_back(task.Get());
        return tasks;
    }

    // Plays the ticket of `cards` cards with the bag closed: numbers come from the test.
    void Start(int cards) {
        Play(cards);
        // The bag is closed once the cards are out, so the ball limit cannot bring up an offer
        // that the test did not ask for.
        Bag().SetCanGetNumber(false);
        Step(2);
    }
    // The first row of `card` is drawn and tapped: its first line.
    void WinCard(int card) {
        // Row 1 does not cross the free centre, so all five cells need a draw and a tap.
        for (int column = 1; column <= 5; ++column) {
            Events::AddNumberEvent(NumberAt(1, column, card));
            Tap(1, column, card);
        }
        Step(2);
    }
    void Escape() {
        engine::SimulatedInput::Key(engine::KeyCode::Escape);
        Step(3);
    }
    // Calls the hook directly, so the offer comes without waiting for a bag to run out.
    void Offer() {
        BingoHooks::AddTryContinueState();
        Step();
    }
    // The game ends by a declined offer; the result window over level complete is closed.
    void EndByDeclining() {
        Offer();
        Click(UI("TryContinue/Box/DeclineButton"));
        CloseResult();
    }
    // The window is looked up with Find because a build without the award presentation has none.
    // There, or when it is already closed, this does nothing.
    void CloseResult() {
        if (auto* window = engine::GameObject::Find(std::string(kCanvas) + "ResultWindow"))
            if (window->activeSelf()) Click(UI("ResultWindow/Box/OneButton/Ok"));
    }
    // Both conditions are needed: Menu on top, and no delivery still running that could change the
    // coins after the test has read them.
    void UntilLobby() {
        ASSERT_TRUE(RunUntil([] {
            return Top() == "Menu" && !Get<Bingo::LevelCompleteRewardsState>().IsDelivering();
        }));
    }
    // Looks at the whole hierarchy, so an active control under a hidden panel counts as not shown.
    static bool Shown(const std::string& path) { return UI(path).activeInHierarchy(); }
};

TEST_F(Lobby, TicketsDecideTheClientsAndThePriceInLocalCoins) {
    Open(30);
    EXPECT_EQ(Top(), "Menu");
    EXPECT_EQ(TextOf("Selection/Coins"), "30");
    // One client per ticket; ticket 1 is current.
    ASSERT_EQ(Clients().size(), 4u);
    EXPECT_EQ(Active(), std::vector<BingoClient*>{Clients()[0]});
    Click(UI("Selection/Tickets/Ticket2"));
    EXPECT_EQ(Active(), (std::vector<BingoClient*>{Clients()[0], Clients()[1]}));
    // Clients fade in and out, so the alpha values are read after just over a second, when the
    // fade is done.
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(Clients()[1]->_canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(Clients()[2]->_canvasGroup->alpha, 0);
    // 40 coins is beyond 30: that ticket is dimmed and Play takes nothing.
    auto& four = UI("Selection/Tickets/Ticket4");
    EXPECT_LT(four.GetComponent<engine::CanvasGroup>()->alpha, 1);
    Click(four);
    Click(UI("Selection/Play"));
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(Top(), "Menu");
    // The whole balance buys ticket 3 and leaves 0; every client gets a card.
    Click(UI("Selection/Tickets/Ticket3"));
    Click(UI("Selection/Play"));
    // At 10 coins a card, ticket 3 costs 30, so a balance equal to the price is enough to play.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextOf("Selection/Coins"), "0");
    EXPECT_EQ(Top(), "Game");
    EXPECT_FALSE(UI("Selection").activeSelf());
    // The Game state is on top at once, but the cards come some frames later and have to be waited
    // for.
    ASSERT_TRUE(RunUntil([] { return Cards().size() == 3u; }, 200));
    EXPECT_EQ(Tasks().size(), 3u);
    // Orders come from the six on the menu; two clients may share one.
    for (auto* task : Tasks())
        EXPECT_EQ(task->orderImage->sprite, task->GetBingoClient()->GetBingoClientData().task);
}

TEST_F(Lobby, TasksCompleteLeftToRightWhicheverCardWonAndTheirDishesFollowInThatOrder) {
    Open();
    Start(3);
    auto tasks = Tasks();
    // The last card wins first, yet the leftmost task is the one completed. Tasks follow the order
    // of the wins and not the card ids.
    WinCard(2);
    EXPECT_TRUE(tasks[0]->taskCompleted);
    EXPECT_TRUE(tasks[0]->completedTask->gameObject().activeSelf());
    EXPECT_TRUE(tasks[0]->GetBingoClient()->orderCompleted);
    EXPECT_FALSE(tasks[1]->taskCompleted);
    WinCard(0);
    EXPECT_TRUE(tasks[1]->taskCompleted);
    EXPECT_FALSE(tasks[2]->taskCompleted);
    auto& dishes = Get<Bingo::BingoDishInitializer>();
    ASSERT_EQ(dishes.animationClips.size(), 2u);
    EXPECT_EQ(dishes.animationClips[0].sprite,
              tasks[0]->GetBingoClient()->GetBingoClientData().dishCompleted);
    EXPECT_EQ(dishes.animationClips[1].sprite,
              tasks[1]->GetBingoClient()->GetBingoClientData().dishCompleted);

    Offer();
    Click(UI("TryContinue/Box/DeclineButton"));
    EXPECT_EQ(Top(), "LevelComplete");
    // The time each dish appears, from the frame level complete opened.
    std::vector<double> appeared(2, -1);
    const double opened = engine::Time::GameTime();
    // The size test inside the loop is needed because the dish objects may not all exist on the
    // first frames.
    ASSERT_TRUE(RunUntil([&] {
        for (size_t i = 0; i < 2 && i < dishes.bingoDishes.size(); ++i)
            if (appeared[i] < 0 && dishes.bingoDishes[i]->image->gameObject().activeSelf())
                appeared[i] = engine::Time::GameTime() - opened;
        return appeared[1] >= 0;
    }));
    EXPECT_NEAR(appeared[0], 0, 0.05);
    // The dishes appear half a second apart, and the tolerance of 0.05 leaves room for the length
    // of a frame.
    EXPECT_NEAR(appeared[1], 0.5, 0.05);
    EXPECT_EQ(dishes.bingoDishes[1]->image->sprite, dishes.animationClips[1].sprite);
}

TEST_F(Lobby, TwoClientsWithOneOrderEachGetTheDishAndEachCardClapsOnce) {
    Open();
    // With one order left in the menu, any two clients must share it. The clients already in the
    // lobby were made from the full list, so they are destroyed and made again.
    Get<Bingo::BingoClientBase>()._bingoClientsData.resize(1);
    auto& menu = Get<StateMachine::MenuState>();
    menu.DestroyAllBingoClients();
    // The destroyed clients get a step to go before the new ones are created.
    Step();
    menu.InitBingoClients();
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    Start(2);
    const std::string order = Active()[0]->GetBingoClientData().dishCompleted;
    EXPECT_EQ(Active()[1]->GetBingoClientData().dishCompleted, order);
    WinCard(0);
    // A second line of the same card claps no more.
    for (int row = 2; row <= 5; ++row) {
        // Together with the cell at (1, 1) from WinCard, rows 2 to 5 complete column B.
        Events::AddNumberEvent(NumberAt(row, 1, 0));
        Tap(row, 1, 0);
    }
    Step(2);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::Play, "BingoWin"), 1);
    WinCard(1);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::Play, "BingoWin"), 2);
    auto& dishes = Get<Bingo::BingoDishInitializer>().animationClips;
    ASSERT_EQ(dishes.size(), 2u);
    EXPECT_EQ(dishes[0].sprite, order);
    EXPECT_EQ(dishes[1].sprite, order);
}

TEST_F(Lobby, WhenEveryCardHasWonTheGameEndsSevenSecondsAfterTheLastFirstLineWithoutAnOffer) {
    Open();
    Start(2);
    WinCard(0);
    // Longer than the seven seconds of the end clock, to show that the first card's win does not
    // start it while another card is still open.
    RunSeconds(8);
    EXPECT_EQ(Top(), "Game");
    WinCard(1);
    // 6.8 seconds after the last card's first line the game is still on, and 0.4 more take it past
    // seven.
    RunSeconds(6.8);
    EXPECT_EQ(Top(), "Game");
    RunSeconds(0.4);
    EXPECT_EQ(Top(), "LevelComplete");
    // A bag that closes now offers nothing: every card has won.
    BingoHooks::AddTryContinueState();
    EXPECT_FALSE(Get<Bingo::TryContinueGameState>().HasActive());
}

TEST_F(Lobby, WithThreeCardsAndTwoClientsTheThirdWinEndsTheGameAndCompletesNoTask) {
    Open();
    Click(UI("Selection/Tickets/Ticket2"));
    auto& game = Get<Bingo::GameBingoState>();
    // The ticket sets clients and cards to the same number, so this mix is built by hand. Both
    // values must be in place before AddState, which begins the game.
    game.SetActiveBingoClients(Active());
    Bingo::Controller::NumberCount = 3;
    Machine().AddState(&game);
    ASSERT_TRUE(RunUntil([] { return Cards().size() == 3u; }, 200));
    Bag().SetCanGetNumber(false);
    Step(2);
    WinCard(2);
    // Card 2 has no client of its own, so its win serves nobody. With three clients the same win
    // completes the leftmost task.
    EXPECT_EQ(game.GetNumberCompletedTasks(), 0);
    WinCard(0);
    WinCard(1);
    EXPECT_EQ(game.GetNumberCompletedTasks(), 2);
    // All three cards have won by now, including the one without a client, so the seven seconds
    // run from the last of these wins.
    RunSeconds(7.2);
    EXPECT_EQ(Top(), "LevelComplete");
}

TEST_F(Lobby, DecliningEndsAtOnceWithGameWasEndOverLevelComplete) {
    Open();
    Start(1);
    Offer();
    EXPECT_EQ(Top(), "TryContinue");
    EXPECT_TRUE(Shown("TryContinue"));
    EXPECT_TRUE(BingoHooks::TryContinueHasActive());
    // A second offer while one is open is not stacked.
    Offer();
    // The lobby, the game and one offer make three. A stacked second offer would make four.
    EXPECT_EQ(Machine().StateCount(), 3);
    Click(UI("TryContinue/Box/DeclineButton"));
    EXPECT_EQ(Top(), "LevelComplete");
    EXPECT_FALSE(Shown("TryContinue"));
    EXPECT_TRUE(Shown("LevelComplete"));
    // Only checked when the build has the result window.
    if (engine::GameObject::Find(std::string(kCanvas) + "ResultWindow")) {
        EXPECT_TRUE(Shown("ResultWindow"));
        EXPECT_EQ(TextOf("ResultWindow/Box/Header"), "Game Was End");
        // The result window draws over level complete.
        EXPECT_GT(UI("ResultWindow").transform().GetSiblingIndex(),
                  UI("LevelComplete").transform().GetSiblingIndex());
    }
    // Later bag routines of this game find it over.
    BingoHooks::GameOver();
    BingoHooks::AddTryContinueState();
    // The stack is as high as before these calls, so neither a late end nor a late offer has
    // pushed a state.
    EXPECT_EQ(Machine().StateCount(), 3);
}

TEST_F(Lobby, AGrantFliesPlusFiveWithTheBackKeyDeadAndMovesTheNextOfferToThe36thDraw) {
    Open();
    Start(1);
    auto& offer = Get<Bingo::TryContinueGameState>();
    Offer();
    auto& grant = UI("TryContinue/Box/GrantButton");
    Click(grant);
    // The balls are credited at the click, before the flying label has arrived.
    EXPECT_EQ(offer.GetAdditionalBalls(), 5);
    EXPECT_FALSE(Shown("TryContinue"));
    auto* label = engine::GameObject::Find(std::string(kCanvas) + "ExtraBallsFrom/AddedBalls");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "+5");
    // Frozen in flight: the back key and a second grant do nothing.
    Escape();
    // The panel is hidden by now, so the handler is invoked directly to get past the dispatcher.
    grant.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Top(), "TryContinue");
    EXPECT_EQ(offer.GetAdditionalBalls(), 5);
    EXPECT_FALSE(Shown("LevelComplete"));
    // The offer leaves the stack only when the flight is over, and by then the bag must be open
    // again.
    ASSERT_TRUE(RunUntil([] { return Top() == "Game"; }, 300));
    EXPECT_TRUE(Bag().CanGetNumber());
    EXPECT_FALSE(offer.HasActive());
    EXPECT_EQ(engine::GameObject::Find(std::string(kCanvas) + "ExtraBallsFrom/AddedBalls"),
              nullptr);

    auto& bag = Bag();
    // Restarts the bag and draws by hand. With the 5 granted balls counted in, 35 draws leave it
    // open and the 36th closes it.
    bag.StartGenerationAndSetting({});
    for (int draw = 1; draw <= 35; ++draw) bag.GetNumber();
    EXPECT_TRUE(bag.CanGetNumber());
    bag.GetNumber();
    EXPECT_FALSE(bag.CanGetNumber());
    // The offer does not come with the closing draw itself but is up 7.1 seconds later.
    RunSeconds(7.1);
    EXPECT_EQ(Top(), "TryContinue");

    // The next game starts without the grant.
    Click(UI("TryContinue/Box/DeclineButton"));
    CloseResult();
    Click(UI("LevelComplete/Box/OkButton"));
    UntilLobby();
    Start(1);
    // Checked on the state and through the hook, so that the next bag does not start with the old
    // five balls.
    EXPECT_EQ(offer.GetAdditionalBalls(), 0);
    EXPECT_EQ(BingoHooks::AdditionalBalls(), 0);
}

TEST_F(Lobby, LevelCompleteOffersX2OnlyForServedOrdersAndEachControlActsOnce) {
    Open();
    Start(1);
    EndByDeclining();
    // No order was served, so there is nothing to double and the plain Ok button is the one on
    // show.
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "0");
    EXPECT_FALSE(Shown("LevelComplete/Box/X2Button"));
    EXPECT_TRUE(Shown("LevelComplete/Box/OkButton"));
    Click(UI("LevelComplete/Box/OkButton"));
    UntilLobby();

    Start(1);
    WinCard(0);
    EndByDeclining();
    EXPECT_EQ(TextOf("LevelComplete/Box/Count"), "1");
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "15");
    EXPECT_TRUE(Shown("LevelComplete/Box/X2Button"));
    EXPECT_TRUE(Shown("LevelComplete/Box/NoThanks"));
    EXPECT_FALSE(Shown("LevelComplete/Box/OkButton"));
    auto& x2 = *UI("LevelComplete/Box/X2Button").GetComponent<engine::Button>();
    // Invoked twice in a row without a frame between. The coins must go from 15 to 30 and not on
    // to 60.
    x2.onClick.Invoke();
    x2.onClick.Invoke();
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "30");
    EXPECT_TRUE(Shown("LevelComplete/Box/OkButton"));
    auto& ok = *UI("LevelComplete/Box/OkButton").GetComponent<engine::Button>();
    ok.onClick.Invoke();
    ok.onClick.Invoke();
    EXPECT_EQ(Top(), "Rewards");
    // Two states, the lobby and a single Rewards: the second Ok has not pushed another one.
    EXPECT_EQ(Machine().StateCount(), 2);
    // Read after Ok but before the delivery has paid, so the difference at the end is the payment
    // alone.
    const int before = Coins();
    UntilLobby();
    EXPECT_EQ(Coins(), before + 30);
}

TEST_F(Lobby, X2OnThreeOrdersOfTenShowsSixtyAndPaysTwentyEach) {
    Open();
    Start(3);
    for (auto* client : Active()) {
        // Both counts are set together, the one that is paid and the one that is shown as coins.
        auto& reward = client->GetAnimationRewards()->GetRewards().front();
        reward.rewardsCount = reward.visualCoinsCount = 10;
    }
    for (int card = 0; card < 3; ++card) WinCard(card);
    RunSeconds(7.2);
    ASSERT_EQ(Top(), "LevelComplete");
    CloseResult();
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "30");
    Click(UI("LevelComplete/Box/X2Button"));
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "60");
    // Doubling changes each client's own reward from 10 to 20, so the delivery pays 3 * 20 = 60,
    // the same sum as the label shows.
    for (auto* client : Active())
        EXPECT_EQ(client->GetAnimationRewards()->GetRewards().front().rewardsCount, 20);
    const int before = Coins();
    Click(UI("LevelComplete/Box/OkButton"));
    // Frozen through the delivery: the back key does nothing.
    Escape();
    EXPECT_EQ(Top(), "Rewards");
    // The machine refuses transitions for the length of the delivery, which is what makes the back
    // key dead.
    EXPECT_FALSE(Machine().GetStatusTransition());
    UntilLobby();
    EXPECT_EQ(Coins(), before + 60);
    EXPECT_EQ(TextOf("Selection/Coins"), std::to_string(before + 60));
}

TEST_F(Lobby, AnUnservedClientGetsAHiddenPlateFrownsAndPaysNothingThenNewClientsCome) {
    Open();
    Start(2);
    WinCard(0);
    EndByDeclining();
    auto served = Active()[0];
    auto unserved = Active()[1];
    // The plain pointer must not be read once the lobby has replaced its clients. This reference
    // turns null instead, which the test uses as proof that the client was destroyed.
    engine::Ref<BingoClient> gone(unserved);
    const int before = Coins();
    Click(UI("LevelComplete/Box/OkButton"));
    EXPECT_FALSE(Machine().GetStatusTransition());
    // Both plates leave the shop; the unserved client's is the empty plate, hidden.
    ASSERT_TRUE(RunUntil([] { return UI("Rewards/Shop").transform().childCount() == 2; }, 5));
    auto* plate = UI("Rewards/Shop").transform().GetChild(1);
    EXPECT_FALSE(plate->gameObject().activeSelf());
    EXPECT_EQ(plate->gameObject().GetComponent<engine::Image>()->sprite, "bg_plate");
    EXPECT_TRUE(UI("Rewards/Shop").transform().GetChild(0)->gameObject().activeSelf());
    // Waits for the frown, and then checks that the served client smiles while the unserved one
    // does not.
    ASSERT_TRUE(RunUntil([&] { return unserved->negativeEmoticon->activeSelf(); }, 300));
    EXPECT_TRUE(served->positiveEmoticon->activeSelf());
    EXPECT_FALSE(unserved->positiveEmoticon->activeSelf());
    UntilLobby();
    EXPECT_EQ(Coins(), before + 15);
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(Clients().size(), 4u);
    // Four new clients came, and two of them are active, as ticket 2 is still the chosen one.
    EXPECT_EQ(Active().size(), 2u);
    EXPECT_TRUE(Machine().GetStatusTransition());
}

TEST_F(Lobby, TheBackKeyInAGameOpensTheExitPanelWhoseMenuButtonClearsToTheLobby) {
    Open();
    // In the lobby the back key closes an open menu panel.
    Click(UI("Selection/SettingsButton"));
    EXPECT_EQ(Top(), "Settings");
    EXPECT_TRUE(Shown("SettingsPanel"));
    Escape();
    Click(UI("Selection/InfoButton"));
    EXPECT_EQ(Top(), "Info");
    Click(UI("InfoPanel/Box/CloseButton"));
    EXPECT_EQ(Top(), "Menu");
    Start(2);
    // In a game the back key does not leave at once: it stacks the exit panel, and closing that
    // returns to the same game.
    Escape();
    EXPECT_EQ(Top(), "Exit");
    EXPECT_TRUE(Shown("ExitPanel"));
    Click(UI("ExitPanel/Box/CloseButton"));
    EXPECT_EQ(Top(), "Game");
    Escape();
    Click(UI("ExitPanel/Box/MenuButton"));
    Step(2);
    EXPECT_EQ(Top(), "Menu");
    // The menu button takes both the exit panel and the game off the stack, leaving the lobby
    // alone.
    EXPECT_EQ(Machine().StateCount(), 1);
    EXPECT_TRUE(UI("Selection").activeSelf());
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(Tasks().empty());
    // The flag has to be down for the next Play; a further game is started at the end of this
    // test.
    EXPECT_FALSE(Bingo::BingoApi::Clicked);
    // The lobby ignores the back key; a bag routine of the cleared game finds no game.
    Escape();
    EXPECT_EQ(Top(), "Menu");
    BingoHooks::AddTryContinueState();
    BingoHooks::GameOver();
    EXPECT_EQ(Top(), "Menu");
    // The quit dialog's restart returns to the lobby too.
    Start(1);
    Click(UI("BackButton"));
    Click(UI("QuitMessage/Box/Restart"));
    EXPECT_EQ(Top(), "Menu");
    EXPECT_TRUE(UI("Selection").activeSelf());
}

TEST_F(Lobby, BothEndWindowsCloseInEitherOrder) {
    Open();
    if (!engine::GameObject::Find(std::string(kCanvas) + "ResultWindow"))
        GTEST_SKIP() << "built without the award presentation";
    for (bool resultFirst : {true, false}) {
        Start(1);
        WinCard(0);
        Offer();
        Click(UI("TryContinue/Box/DeclineButton"));
        ASSERT_TRUE(Shown("ResultWindow")) << resultFirst;
        // Read again in each round, as both the ticket and the reward change the balance. From 100
        // coins the first round gives 100 - 10 = 90 here and 105 after the delivery.
        const int before = Coins();
        if (resultFirst) {
            Click(UI("ResultWindow/Box/OneButton/Ok"));
            EXPECT_EQ(Top(), "LevelComplete");
            Click(UI("LevelComplete/Box/NoThanks"));
        } else {
            // The back key acts on level complete although the result window lies over it, so the
            // delivery starts with that window still open.
            Escape();
            EXPECT_EQ(Top(), "Rewards");
            Click(UI("ResultWindow/Box/OneButton/Ok"));
        }
        EXPECT_FALSE(Shown("ResultWindow"));
        UntilLobby();
        EXPECT_EQ(Coins(), before + 15) << resultFirst;
        EXPECT_EQ(Machine().StateCount(), 1);
    }
}

TEST_F(Lobby, LeavingMidFlightOrMidDeliveryTouchesNoDestroyedClientAndPaysServedOnce) {
    Open();
    Start(1);
    Offer();
    Click(UI("TryContinue/Box/GrantButton"));
    // Leaves while the +5 label is still flying. The two seconds that follow give any callback of
    // that flight time to fire on destroyed objects.
    engine::SceneManager::UnloadSceneAsync("Bingo");
    RunSeconds(2);

    engine::SceneManager::LoadSceneAsync("Bingo");
    Step(3);
    Start(2);
    WinCard(0);
    EndByDeclining();
    const int before = Coins();
    Click(UI("LevelComplete/Box/OkButton"));
    // Far enough to be inside the delivery, but too early for it to have finished.
    RunSeconds(0.3);
    Click(UI("BackButton"));
    ASSERT_TRUE(RunUntil([] { return SceneOpen(app::kMainScreen); }));
    // Time for a payment from the abandoned delivery to arrive a second time, which the exact sum
    // below would show.
    RunSeconds(3);
    EXPECT_EQ(Coins(), before + 15);
}

#ifdef BINGO_TESTS_HAVE_ADS
// With adverts, x2 and the grant wait for a watched video.
TEST_F(Lobby, WithAdvertsX2DoublesTheCoinsOnlyAfterAWatchedVideo) {
    Open();
    RegisterAdsScenes();
    // The bingo scene was opened before the advert scenes were registered, so it is unloaded and
    // opened again to start with adverts present.
    engine::SceneManager::UnloadSceneAsync("Bingo");
    Step(2);
    engine::SceneManager::LoadSceneAsync("Bingo");
    Step(3);
    // Without a loaded video the x2 button would have nothing to show, so the test waits for one
    // first.
    ASSERT_TRUE(RunUntil([] { return app::AppHooks::IsRewardedVideoReady(); }));
    Start(1);
    WinCard(0);
    EndByDeclining();
    Click(UI("LevelComplete/Box/X2Button"));
    // One second in, the video is still playing, so the coins must still read 15.
    RunSeconds(1);
    EXPECT_TRUE(Top() == "LevelComplete");
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "15");
    // The wait is taken from the simulated SDK's own video length, so the test keeps working if
    // that setting changes.
    RunSeconds(engine::Ads::Simulated()->settings().videoLength + 0.5);
    EXPECT_EQ(TextOf("LevelComplete/Box/Coins"), "30");
}
#endif

}  // namespace
}  // namespace bingotest
