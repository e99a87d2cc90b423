/*
 * Checks the lobby state: its balance text, its music, the client objects it sets up and the
 * purchase that starts a game. The lobby reaches coins and bingo only through function links,
 * which the fixtures fill with lambdas over their own fields, so a test changes a field and looks
 * at what the lobby does. Links are set after the base fixture has entered the lobby, so tests
 * that need clients call EnterLobby first. Starting a game takes the ticket's price from the
 * balance and pushes the game state over the lobby.
 */
#include "PanelFixture.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/LayoutGroup.hpp"

namespace uitest {
namespace {

using StateMachine::BingoClients;
using StateMachine::BingoTicket;

// The lobby with its bingo links set as the bingo screen would: one client
// object per ticket on offer under the clients panel, the first `count`
// clients activated, and a game state that receives the active clients.
class MenuStateTest : public PanelTest {
protected:
    void SetUp() override {
        // The base set-up creates the menu and the machine used below, so it has to run first.
        PanelTest::SetUp();
        clientsPanel = &engine::ui::MakeRect(root(), "Clients", UiRect::Fill());
        layout = &clientsPanel->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        // Starts disabled, so that a test can see the lobby turn it on.
        layout->SetEnabled(false);
        game = &State<GameState>("Game");

        menu->bingoClientsParent = clientsPanel;
        menu->gameBingoState = game;
        menu->bingo.GetCountTickets = [] { return 3; };
        // Reads the field at each call, so a test can change or clear the ticket after set-up.
        menu->bingo.GetCurrentTicket = [this] { return ticket; };
        menu->bingo.InstantiateBingoClients = [](int count, engine::Transform* parent) {
            BingoClients clients;
            for (int i = 0; i < count; ++i)
                clients.emplace_back(&engine::ui::MakeRect(*parent, "Client" + std::to_string(i),
                                                           UiRect::Centered({}, {50, 50})));
            return clients;
        };
        menu->bingo.InitClients = [this](const BingoClients& clients) {
            initialised = static_cast<int>(clients.size());
        };
        // The count is capped at the number of clients, since a range past the end of the vector
        // would be undefined.
        menu->bingo.ActivateBingoClients = [](int count, const BingoClients& clients) {
            return BingoClients(clients.begin(),
                                clients.begin() + std::min<size_t>(count, clients.size()));
        };
        menu->bingo.SetActiveBingoClients = [this](const BingoClients& clients) {
            handed = clients;
        };
    }

    // Re-enters the lobby with the links above (the fixture entered it bare).
    void EnterLobby() { menu->Enter(machine); }

    engine::RectTransform* clientsPanel = nullptr;
    engine::HorizontalLayoutGroup* layout = nullptr;
    GameState* game = nullptr;
    // The first number is the price and the second the number of clients to activate.
    std::optional<BingoTicket> ticket = BingoTicket{30, 2};
    int initialised = 0;
    BingoClients handed;
};

// The balance is read on entry, so 55 appears only after entering again. Three tickets on offer
// give three clients, of which the current ticket activates two. The lobby refuses to exit.
TEST_F(MenuStateTest, EnteringTheLobbyShowsTheBalanceAndSetsUpTheClients) {
    EXPECT_EQ(coins->text, "100");  // a fresh install, entered by the fixture without links
    balance = 55;
    EnterLobby();
    EXPECT_EQ(coins->text, "55");
    EXPECT_EQ(clientsPanel->childCount(), 3);
    EXPECT_EQ(initialised, 3);
    EXPECT_TRUE(layout->enabled());
    EXPECT_EQ(menu->GetActiveBingoClients().size(), 2u);
    EXPECT_FALSE(menu->CanExit());
}

TEST_F(MenuStateTest, TheLobbyStartsItsMusicAndStopsTheGameMusic) {
    auto& music = engine::GameObject::Create("Music");
    auto& lobbyMusic = music.AddComponent<engine::AudioSource>();
    lobbyMusic.SetClip(engine::AudioClip::Tone("lobby"));
    // Looping clips do not run out, so a source that is silent afterwards was stopped by the
    // lobby.
    lobbyMusic.SetLoop(true);
    auto& gameMusic = music.AddComponent<engine::AudioSource>();
    gameMusic.SetClip(engine::AudioClip::Tone("game"));
    gameMusic.SetLoop(true);
    gameMusic.Play();
    menu->additionalMenuSound = &lobbyMusic;
    menu->additionalGameSound = &gameMusic;
    EnterLobby();
    EXPECT_TRUE(lobbyMusic.isPlaying());
    EXPECT_FALSE(gameMusic.isPlaying());
}

// The comparison includes equality: a balance of 30 pays the price of 30 and leaves 0. The game
// goes on top of the lobby, which stays on the stack, and receives the two active clients.
TEST_F(MenuStateTest, ABalanceEqualToThePriceStartsTheGameAndLeavesNothing) {
    balance = 30;
    EnterLobby();
    menu->TryActivateGame();
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(coins->text, "0");
    EXPECT_EQ(Stack(), (Names{"Menu", "Game"}));
    EXPECT_EQ(game->entered, 1);
    EXPECT_EQ(handed.size(), 2u);
}

TEST_F(MenuStateTest, ABalanceBelowThePriceTakesNothingAndStartsNothing) {
    balance = 29;
    EnterLobby();
    menu->TryActivateGame();
    EXPECT_EQ(balance, 29);
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    EXPECT_TRUE(handed.empty());
}

// Coins may be taken only once the push is known to be possible. The balance of 100 covers the
// price of 30, so neither refusal comes from a lack of coins.
TEST_F(MenuStateTest, NoCoinsAreTakenWhenTheGameCannotBePushed) {
    EnterLobby();
    machine->NotCanTransition();
    menu->TryActivateGame();
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(Stack(), (Names{"Menu"}));

    // Transitions are allowed again, which leaves the missing ticket as the only reason to refuse.
    machine->CanTransition();
    ticket.reset();  // no ticket on offer
    menu->TryActivateGame();
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(Stack(), (Names{"Menu"}));
}

// Runs on the base fixture, which sets the coin links but no bingo links, parent or game state.
// These calls have to cope with the gaps and leave balance and stack alone.
TEST_F(PanelTest, ALobbyWithoutBingoLinksStartsNoGameAndDoesNotCrash) {
    menu->TryActivateGame();
    menu->DestroyAllBingoClients();
    menu->SetEnableHorizontalBingoClientsParent(true);
    menu->HideMenu();
    menu->ShowMenu();
    EXPECT_TRUE(menu->GetActiveBingoClients().empty());
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(Stack(), (Names{"Menu"}));
}

// The text follows at once, without entering the lobby again.
TEST_F(MenuStateTest, PlusCoinsAddsToTheLocalBalance) {
    menu->PlusCoins(25);
    EXPECT_EQ(balance, 125);
    EXPECT_EQ(coins->text, "125");
}

TEST_F(MenuStateTest, DestroyedClientsDropOutOfTheLobby) {
    EnterLobby();
    auto active = menu->GetActiveBingoClients();
    ASSERT_EQ(active.size(), 2u);
    // Both getters leave out destroyed clients: the active ones go from 2 to 1 and the whole set
    // from 3 to 2, with no frame in between.
    engine::Destroy(active[0]->gameObject());
    EXPECT_EQ(menu->GetActiveBingoClients().size(), 1u);
    EXPECT_EQ(menu->GetBingoClients().size(), 2u);
    menu->DestroyAllBingoClients();
    Step();
    EXPECT_EQ(clientsPanel->childCount(), 0);
    EXPECT_TRUE(menu->GetBingoClients().empty());
}

// The rebuild is put off to the end of the frame, so the callback has not run when the call
// returns.
TEST_F(MenuStateTest, ClientsPanelIsRebuiltAtTheEndOfTheFrameThenCallsBack) {
    EnterLobby();
    int called = 0;
    menu->ForceRebuildHorizontalLayoutGroupClientsPanel([&] { ++called; });
    EXPECT_EQ(called, 0);
    Step();
    EXPECT_EQ(called, 1);
    // The callback is optional, and the rebuild must also finish without one.
    menu->ForceRebuildHorizontalLayoutGroupClientsPanel();
    Step();
}

}  // namespace
}  // namespace uitest
