#pragma once
// BingoFixture: the app's persistent root (popups, music, scene loader) and
// the bingo screen opened on the test loop, for a player with a balance and
// local coins. Taps go through the dispatcher. Play buys the ticket of that
// many cards in the lobby and deals them; Draw makes the bag's next draw the
// given number and runs the loop until it has been announced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/AppFixture.hpp"
#include "app/PlayerDatabase.hpp"
#include "bingo/BallController.hpp"
#include "bingo/BingoApi.hpp"
#include "bingo/BingoHooks.hpp"
#include "bingo/BingoScene.hpp"
#include "bingo/CardController.hpp"
#include "bingo/CardNumber.hpp"
#include "bingo/Controller.hpp"
#include "bingo/Events.hpp"
#include "bingo/ManController.hpp"
#include "bingo/NumbeGenerator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"

namespace bingotest {

class BingoFixture : public apptest::AppFixture {
protected:
    static constexpr const char* kCanvas = "Bingo/BingoCanvas/";

    void OpenBingo(int balance = 1000, const std::string& url = "http://127.0.0.1:9",
                   int coins = 1000) {
        Start(url, false);
        Project::PlayerData::PlayerDatabase::SetPlayerCurrencyBalanceCoins(coins);
        app::UserInfo record;
        record.username = "me";
        record.balance = balance;
        Worker().SetUserInfo(record);
        Bingo::RegisterBingoScene();
        engine::SceneManager::LoadSceneAsync("Bingo");
        Step(3);
        ASSERT_NE(Bingo::BingoApi::instance, nullptr);
    }

    static engine::GameObject& UI(const std::string& path) { return Find(kCanvas + path); }
    static std::string TextOf(const std::string& path) {
        return UI(path).GetComponent<engine::Text>()->text;
    }
    static Bingo::BingoApi& Api() { return *Bingo::BingoApi::instance; }
    static Bingo::Controller& Round() { return *engine::FindObjectOfType<Bingo::Controller>(); }
    static Bingo::NumbeGenerator& Bag() {
        return *engine::FindObjectOfType<Bingo::NumbeGenerator>();
    }
    static Bingo::ManController& Cook() {
        return *engine::FindObjectOfType<Bingo::ManController>();
    }

    // Chooses the ticket of `cards` cards and presses Play; returns once the cards are out.
    void Play(int cards = 1) {
        Click(UI("Selection/Tickets/Ticket" + std::to_string(cards)));
        Click(UI("Selection/Play"));
        ASSERT_TRUE(RunUntil([] { return !Cards().empty(); }, 200));
        Step(2);
    }

    static std::vector<Bingo::CardController*> Cards() {
        auto cards = engine::FindObjectsOfType<Bingo::CardController>();
        std::erase_if(cards, [](auto* card) { return card->gameObject().IsDestroyed(); });
        std::sort(cards.begin(), cards.end(),
                  [](auto* a, auto* b) { return a->cardIndex < b->cardIndex; });
        return cards;
    }
    static Bingo::CardController& Card(int id = 0) { return *Cards().at(id); }
    static const Bingo::Card& Record(int id = 0) { return Api().GameData.cards.at(id); }
    // The number of the cell at row 1 … 5, column 1 … 5 of a card.
    static int NumberAt(int row, int column, int card = 0) {
        return Card(card).Cell(row, column)->Number();
    }

    // Makes every draw from now on return `number`, and runs until the next one is drawn.
    void Draw(int number) {
        Bag().testNumber = number;
        const size_t before = Round().ExistNumbersList.size();
        ASSERT_TRUE(RunUntil([&] { return Round().ExistNumbersList.size() > before; }, 400));
    }
    // Runs until the cook holds the drawn ball.
    void UntilInHands() {
        ASSERT_TRUE(RunUntil([] { return Bingo::ManController::NextBall.Get() != nullptr; }, 120));
    }
    void Tap(int row, int column, int card = 0) { Click(*Card(card).Cell(row, column)); }
    void RunSeconds(double seconds) { loop->RunFor(seconds); }
};

}  // namespace bingotest
