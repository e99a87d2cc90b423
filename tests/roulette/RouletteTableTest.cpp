// The table through a spin: starting it, the result shown, the chips cleared
// to the trays, and the next round's rebet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RouletteFixture.hpp"
#include "app/AppHooks.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/ui/Input.hpp"
#include "roulette/RouletteApi.hpp"

using engine::Vec3;

namespace roulettetest {
namespace {

// The spin client's part is played here: the test takes the chips of the
// request and raises the answer's events; the wheel runs as on screen.
class Table : public RouletteFixture {
protected:
    // RouletteApi::instance is read only after the table is open. The api's own SpinRequest
    // handler is taken off before the recording one is added, so a spin stops at requests and
    // requested and waits there until the test calls Answer.
    void SetUp() override {
        RouletteFixture::SetUp();
        OpenTable();
        api = Roulette::RouletteApi::instance;
        ASSERT_NE(api, nullptr);
        RouletteEvents::SpinRequest.Remove(api, &Roulette::RouletteApi::SpinRequest);
        RouletteEvents::SpinRequest.Add([this](const std::vector<RouletteBet*>& bets) {
            ++requests;
            requested = bets;
        });
    }

    // Clears the count first so that an earlier spin's request cannot satisfy the wait. A failed
    // ASSERT in here returns from this helper only, and the calling test goes on.
    void Spin() {
        requests = 0;
        Click(UI("SpinButton"));
        ASSERT_TRUE(RunUntil([&] { return requests > 0; }, 120));
    }
    // The response is filled before the events are raised, because the balance shown afterwards
    // comes from it: with 30 staked, Answer(0, 360, 500) has to leave 470.
    void Answer(int winningNumber, int won, int balance) {
        api->response.winningNumber = winningNumber;
        api->response.wonAmount = won;
        api->response.userDto.rouletteBalance = balance;
        RouletteEvents::RollEnd(winningNumber);
        RouletteEvents::WinAction(won);
    }
    void SpinAndAnswer(int winningNumber, int won, int balance = 100) {
        Spin();
        Answer(winningNumber, won, balance);
    }
    bool Settled() const { return !table->IsRolling(); }
    bool Settle() {
        return RunUntil([&] { return Settled(); }, 3000);
    }

    Roulette::RouletteApi* api = nullptr;
    int requests = 0;
    std::vector<RouletteBet*> requested;
};

TEST_F(Table, SpinWithoutChipsAsksForABet) {
    Click(UI("SpinButton"));
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(), "Please make a bet");
    Step(30);
    EXPECT_EQ(requests, 0);
}

TEST_F(Table, ZeroWinsOnlyTheChipsOnZeroAndTheBalanceEndsAtTheServers) {
    Place(10, At("Table/Zero"));
    Place(10, At("Table/Cells/Item1"));
    Place(10, At("Table/Cells/Item3/Street"));
    ASSERT_EQ(table->Bets.size(), 3u);
    // Settling empties table->Bets, so raw pointers are kept here to follow the same chips into
    // the trays. They stay usable because those chips are hidden, not destroyed.
    std::vector<RouletteBet*> chips;
    for (auto& b : table->Bets) chips.push_back(b.Get());
    std::vector<bool> levelUpGate;
    app::AppHooks::SetCanShowLvlUpMessage = [&](bool allowed) { levelUpGate.push_back(allowed); };

    Spin();
    EXPECT_EQ(requested, chips);
    EXPECT_FALSE(InputEnabled());
    // Buttons are refused while the ball runs.
    Click(UI("UndoButton"));
    engine::SimulatedInput::Key(engine::KeyCode::R);
    Step(2);
    EXPECT_EQ(table->Bets.size(), 3u);

    // The server's balance counts the chips as paid; they are refunded as they leave.
    Answer(0, 360, 500);
    // 500 from the server less the 30 still on the table gives 470. Settling returns the 30 and
    // ends at 500.
    EXPECT_EQ(player->Balance(), 470);
    EXPECT_EQ(Label("Balance"), "470");
    EXPECT_EQ(Label("Win"), "360");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(player->Balance(), 500);
    EXPECT_EQ(Label("Balance"), "500");
    EXPECT_EQ(Label("Bet"), "0");
    // The gate closes once and opens once in a spin, in that order; an extra call either way would
    // lengthen the list.
    EXPECT_EQ(levelUpGate, (std::vector<bool>{false, true}));
    EXPECT_TRUE(InputEnabled());
    EXPECT_TRUE(UI("RebetScreen").activeSelf());
    EXPECT_TRUE(table->Bets.empty());
    // The spin's chips have moved from Bets to OldBets, which a later rebet draws on.
    EXPECT_EQ(table->OldBets.size(), 3u);
    ASSERT_EQ(table->WinBets.size(), 1u);
    EXPECT_EQ(table->WinBets[0].Get(), chips[0]);
    Vec3 win = At("WinTray"), lose = At("LoseTray");
    EXPECT_NEAR(chips[0]->transform().position().x, win.x, 0.01);
    EXPECT_NEAR(chips[0]->transform().position().y, win.y, 0.01);
    for (int k : {1, 2}) EXPECT_NEAR(chips[k]->transform().position().y, lose.y, 0.01);
    for (auto* chip : chips) EXPECT_FALSE(chip->gameObject().activeSelf());
    EXPECT_EQ(player->Bet(), 0);

    auto& history = UI("History").transform();
    ASSERT_EQ(history.childCount(), 1);
    auto* entry = history.GetChild(0)->gameObject().GetComponentInChildren<engine::Text>();
    EXPECT_EQ(entry->text, "0");
    EXPECT_EQ(entry->color, engine::Color::White());
    EXPECT_EQ(table->ZeroItem->Light->color.a, 0.f);
}

TEST_F(Table, HistoryShowsTheNewestFirstInTheNumbersColour) {
    // Each answer puts the balance back to 100, so eight chips of 1 do not run it down.
    for (int w : {1, 2, 3, 4, 5, 6, 7, 8}) {
        Place(1, At("Table/Cells/Item1"));
        SpinAndAnswer(w, 0);
        ASSERT_TRUE(Settle());
    }
    auto& history = UI("History").transform();
    Step();
    ASSERT_EQ(history.childCount(), RouletteController::kHistoryLength);
    auto* newest = history.GetChild(0)->gameObject().GetComponentInChildren<engine::Text>();
    auto* older = history.GetChild(1)->gameObject().GetComponentInChildren<engine::Text>();
    EXPECT_EQ(newest->text, "8");
    EXPECT_EQ(newest->color, RouletteController::Black);
    EXPECT_EQ(older->text, "7");
    EXPECT_EQ(older->color, RouletteController::Red);
    auto* oldest = history.GetChild(RouletteController::kHistoryLength - 1)
                       ->gameObject()
                       .GetComponentInChildren<engine::Text>();
    // Eight numbers went in and the entry at index i reads 8 - i, so 2 in the last place means
    // that seven are kept and 1 has dropped out.
    EXPECT_EQ(oldest->text, "2");
}

TEST_F(Table, RebetStopsAtTheFirstChipTheBalanceCannotCover) {
    Place(10, At("Table/Cells/Item4"));
    Place(10, At("Table/Cells/Item5"));
    Place(10, At("Table/Cells/Item6"));
    // Positions are taken before the spin, since settling moves the chips to a tray.
    std::vector<engine::Vec3> spots;
    for (auto& b : table->Bets) spots.push_back(b->transform().position());
    SpinAndAnswer(20, 0);
    ASSERT_TRUE(Settle());

    // 25 pays for two chips of 10 and leaves 5. The third is refused with the popup and stays
    // hidden, while the first two remain placed.
    player->SetBalance(25);  // as if spent elsewhere meanwhile
    Click(UI("RebetButton"));
    ASSERT_EQ(table->Bets.size(), 2u);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(PopupText(), "Not enough money");
    EXPECT_EQ(player->Balance(), 5);
    EXPECT_EQ(player->Bet(), 20);
    for (int k : {0, 1}) {
        auto* chip = table->Bets[k].Get();
        EXPECT_TRUE(chip->gameObject().activeSelf());
        EXPECT_NEAR(chip->transform().position().x, spots[k].x, 0.01);
        EXPECT_NEAR(chip->transform().position().y, spots[k].y, 0.01);
    }
    EXPECT_FALSE(table->OldBets[2]->gameObject().activeSelf());
    ASSERT_EQ(table->BetsText.size(), 2u);

    // Undo hides a chip of the last spin: it is still there for the next rebet.
    Window().CloseMessageWindow();
    Step();
    RouletteBet* undone = table->Bets[1].Get();
    Click(UI("UndoButton"));
    Step(2);
    // Undoing a rebet chip gives back its 10, from 5 to 15, and removes its label, but OldBets
    // must keep the very same object for the next rebet.
    ASSERT_NE(table->OldBets[1].Get(), nullptr);
    EXPECT_EQ(table->OldBets[1].Get(), undone);
    EXPECT_FALSE(undone->gameObject().activeSelf());
    EXPECT_EQ(player->Balance(), 15);
    EXPECT_EQ(table->BetsText.size(), 1u);

    // The R key rebets what is missing.
    player->SetBalance(100);
    engine::SimulatedInput::Key(engine::KeyCode::R);
    Step(3);
    // One chip was still placed, so R adds two of 10 and takes 20 from the 100. Charging all three
    // again would leave 70.
    EXPECT_EQ(table->Bets.size(), 3u);
    EXPECT_EQ(player->Balance(), 80);
}

TEST_F(Table, ALostSpinLeavesTheLastWin) {
    // The recording backend is put in before the first spin, and its counts add up over both spins
    // of this test.
    auto& audio = engine::Audio::Use<engine::RecordingBackend>();
    Place(5, At("Table/Cells/Item2"));
    SpinAndAnswer(2, 175, 270);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(player->LastWin(), 175);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, "RouletteWin"), 1);
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, "RouletteLose"), 0);
    Place(5, At("Table/Cells/Item2"));
    SpinAndAnswer(3, 0, 265);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::OneShot, "RouletteLose"), 1);
    // The loss changes neither the last win nor the score, while the balance follows the server:
    // 270 less the lost 5.
    EXPECT_EQ(player->LastWin(), 175);
    EXPECT_EQ(player->Score(), 175);
    EXPECT_EQ(player->Balance(), 265);
}

TEST_F(Table, ANewChipAfterASpinIsDestroyedByUndo) {
    Place(5, At("Table/Cells/Item2"));
    SpinAndAnswer(2, 175);
    ASSERT_TRUE(Settle());
    Place(5, At("Table/Cells/Item11"));
    // A Ref turns false once its chip is destroyed, which a raw pointer could not show.
    engine::Ref<RouletteBet> fresh = LastChip();
    Click(UI("UndoButton"));
    Step(2);
    // This chip was not part of the last spin, so undo removes it for good instead of hiding it.
    // The one entry left in OldBets is the chip from Item2.
    EXPECT_FALSE(fresh);
    EXPECT_EQ(table->OldBets.size(), 1u);
}

}  // namespace
}  // namespace roulettetest
