// The scoreboard panel against a scripted server: the rows and the header,
// names, striping, tab switches and answers that cannot be read.
#include <nlohmann/json.hpp>

#include "MainScreenFixture.hpp"
#include "app/ScoreBoard.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/ui/Image.hpp"

namespace apptest {
namespace {

using engine::testing::Answer;
using engine::testing::FixtureServer;
using engine::testing::RecordedRequest;
using Json = nlohmann::ordered_json;

// One row of the server's answer. Tests fill it by position, so the field order matters; a row
// such as {"a", "Bo", "Bo", 900} leaves the last two numbers at 0.
struct Player {
    std::string username;
    std::string name;
    std::string familyName;
    int calories = 0;
    int balance = 0;
    int burned = 0;
};

// Builds the body of a score answer: a bare JSON array with one object per player, in the order
// given. An empty list gives "[]".
std::string BoardJson(const std::vector<Player>& players) {
    Json rows = Json::array();
    for (auto& p : players)
        rows.push_back({{"username", p.username},
                        {"familyName", p.familyName},
                        {"name", p.name},
                        {"caloriesBalance", p.calories},
                        {"balance", p.balance},
                        {"burnedCalories", p.burned}});
    return rows.dump();
}

// 25 players, ranked by the server; the player "me" is at `position` (from 1), or absent with 0.
std::vector<Player> Ranking(int position) {
    std::vector<Player> players;
    for (int i = 1; i <= 25; ++i) {
        // Each number shows both the place and the board: place 17 has 2983 calories, 1700 coins
        // and 17 burned. Coins and burned calories rise down the list, so the rows can only match
        // if the panel keeps the server's order.
        Player p{"id" + std::to_string(i), "P" + std::to_string(i), "", 3000 - i, 100 * i, i};
        if (i == position) p = {"me", "Ann", "Lee", 3000 - i, 100 * i, i};
        players.push_back(p);
    }
    return players;
}

class ScoreBoardPanel : public MainScreenFixture {
protected:
    // The base class is set up first and the user route is in place before StartApp points the app
    // at this server. The stored "Player_id" matches the username "me", which is how the tests
    // mark the player's own row.
    void SetUp() override {
        MainScreenFixture::SetUp();
        server.Route("GET", "/api/users/info", Answer{.body = R"({"username":"me","name":"Ann"})"});
        engine::PlayerPrefs::SetString("Player_id", "me");
        StartApp(server.BaseUrl());
        OpenMainScreen(Record("Ann", 1000, 250));
    }

    // Answers each board with its own list (and delay).
    void RouteBoards(std::map<std::string, Answer> answers) {
        // The handler is called long after this function returns, so it holds its own copy of the
        // answers. Routing again replaces the earlier answers.
        server.Route("POST", "/api/users/score", [answers](const RecordedRequest& request) {
            // Parsing with exceptions off turns a bad body into a value that is not an object; the
            // board name is then empty and, like a board without an entry, gets status 400.
            auto body = Json::parse(request.body, nullptr, false);
            std::string board = body.is_object() ? body.value("query", "") : "";
            auto it = answers.find(board);
            return it != answers.end() ? it->second : Answer{.status = 400, .body = "{}"};
        });
    }

    // Opens the panel and returns once its requests have been answered. Both outcomes end the
    // first wait, rows or the retry popup, so tests of failing answers can use it too.
    void OpenBoard() {
        Click(ButtonAt("MainCanvas/BottomBar/ScoreBoardButton"));
        ASSERT_TRUE(RunUntil([&] { return Board().Rows().size() > 0 || PopupOpen(); }));
        // Opening asks for the calories board twice, as the first test below checks. Waiting for
        // both keeps the second answer from rebuilding the rows in the middle of a test.
        RunUntil([&] { return engine::net::InFlight() == 0; });
        Step();
    }

    // Looks the panel up on each call, so no reference is kept across scene changes. The panel
    // must exist, since the component is dereferenced unchecked.
    static app::ScoreBoard& Board() {
        return *Find("MainCanvas/ScoreBoardPanel").GetComponent<app::ScoreBoard>();
    }
    static std::string Header(const std::string& label) {
        return TextAt("MainCanvas/ScoreBoardPanel/Box/Header/" + label);
    }
    // The boards asked for since the last ClearRequests, in the order the server received them;
    // requests to other paths are left out.
    std::vector<std::string> Boards() {
        std::vector<std::string> boards;
        for (auto& r : server.Requests())
            if (r.path == "/api/users/score")
                boards.push_back(Json::parse(r.body).value("query", ""));
        return boards;
    }
    // Path of a tab that is not active. The active tab sits under UpHolder instead, so this path
    // works for tabs about to be clicked.
    static std::string Tab(const std::string& name) {
        return "MainCanvas/ScoreBoardPanel/Box/DownHolder/" + name;
    }

    FixtureServer server;
};

TEST_F(ScoreBoardPanel, TwentyFiveRecordsShowTenRowsAndThePlayersRankInTheHeader) {
    RouteBoards({{"caloriesBalance", Answer{.body = BoardJson(Ranking(17))}}});
    OpenBoard();
    auto rows = Board().Rows();
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[i]->RankText->text, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->userBalance->text, std::to_string(3000 - (i + 1)));
        // The player is in place 17, outside the ten rows shown, so no row is highlighted. The
        // header must therefore be filled from the full list of 25.
        EXPECT_FALSE(rows[i]->YellowGlow->activeSelf());
    }
    EXPECT_EQ(Header("Rank"), "17");
    EXPECT_EQ(Header("Name"), "Ann. Lee");
    EXPECT_EQ(Header("CaloriesBalance"), std::to_string(3000 - 17));
    EXPECT_EQ(Header("MoneyBalance"), "1700");
    EXPECT_EQ(Boards(), (std::vector<std::string>{"caloriesBalance", "caloriesBalance"}));
    // Two answers arrived but there are ten children, not twenty: the second build replaces the
    // rows of the first.
    EXPECT_EQ(Find("MainCanvas/ScoreBoardPanel/Box/Scroll/Viewport/Content").children().size(),
              10u);
}

TEST_F(ScoreBoardPanel, NamesStripesAndThePlayersOwnRow) {
    RouteBoards({{"caloriesBalance", Answer{.body = BoardJson({{"a", "Bo", "Bo", 900},
                                                               {"b", "Cy", "", 800},
                                                               {"me", "Ann", "Lee", 700},
                                                               {"d", "Dee", "Élan", 600},
                                                               {"e", "Ed", "Ed", 500}})}}});
    OpenBoard();
    auto rows = Board().Rows();
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::string> names;
    std::vector<bool> stripes, own;
    for (auto* row : rows) {
        names.push_back(row->UserName->text);
        stripes.push_back(row->BlackGlow->activeSelf());
        own.push_back(row->YellowGlow->activeSelf());
    }
    // A family name that equals the name or is empty is dropped; otherwise its first letter and a
    // dot follow. "Élan" begins with a two-byte UTF-8 character, so cutting after one byte would
    // break the text.
    EXPECT_EQ(names, (std::vector<std::string>{"Bo", "Cy", "Ann L.", "Dee É.", "Ed"}));
    // The rows at index 0 and 4 carry the dark stripe. Index 2 is the player's own row and shows
    // the yellow glow in its place.
    EXPECT_EQ(stripes, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(own, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(Header("Rank"), "3");
    // The header writes the family name in full after a dot, unlike the row, which shortens it to
    // "Ann L.".
    EXPECT_EQ(Header("Name"), "Ann. Lee");
}

TEST_F(ScoreBoardPanel, EqualOrMissingFamilyNamesShowTheNameAloneInTheHeader) {
    for (const char* family : {"Ann", ""}) {
        RouteBoards({{"caloriesBalance", Answer{.body = BoardJson({{"me", "Ann", family, 10}})}}});
        OpenBoard();
        EXPECT_EQ(Board().Rows().at(0)->UserName->text, "Ann");
        EXPECT_EQ(Header("Name"), "Ann") << "family name '" << family << "'";
        Click(ButtonAt("MainCanvas/ScoreBoardPanel/Box/CloseButton"));
        // Closing must empty the rows; otherwise OpenBoard in the second pass would return at once
        // on the rows of the first.
        EXPECT_TRUE(Board().Rows().empty());
    }
}

TEST_F(ScoreBoardPanel, QuickTabSwitchesSendOneRequestEachAndEveryAnswerBuildsItsOwnBoard) {
    RouteBoards({{"caloriesBalance", Answer{.body = BoardJson(Ranking(3))}},
                 {"balance", Answer{.body = BoardJson(Ranking(4)), .delaySeconds = 0.3}},
                 {"burnedCalories", Answer{.body = BoardJson(Ranking(5))}}});
    OpenBoard();
    // Drops the requests sent by opening the panel, so the list compared below holds just the two
    // clicks.
    server.ClearRequests();
    Click(ButtonAt(Tab("Balance")));
    Click(ButtonAt(Tab("burnedCalories")));
    EXPECT_EQ(Board().ActiveTab, "burnedCalories");
    // The burned-calories answer comes first and the delayed coins answer last.
    ASSERT_TRUE(RunUntil([&] { return Header("Rank") == "5"; }));
    // The first row has i = 1: 1 burned calorie here and 100 coins below. Each answer is shown
    // with the field of the board it was requested for, not of the tab active when it arrives.
    EXPECT_EQ(Board().Rows().at(0)->userBalance->text, "1");
    ASSERT_TRUE(RunUntil([&] { return Header("Rank") == "4"; }));
    EXPECT_EQ(Board().Rows().at(0)->userBalance->text, "100");
    EXPECT_EQ(Boards(), (std::vector<std::string>{"balance", "burnedCalories"}));

    // Only the active tab sits in front, with the active picture.
    auto& active = Find("MainCanvas/ScoreBoardPanel/Box/UpHolder/burnedCalories");
    // BtnSprites holds the active picture at index 0 and the inactive one at index 1.
    EXPECT_EQ(active.GetComponent<engine::Image>()->sprite, Board().BtnSprites[0]);
    EXPECT_EQ(Find("MainCanvas/ScoreBoardPanel/Box/UpHolder").children().size(), 1u);
    EXPECT_EQ(Find(Tab("Balance")).GetComponent<engine::Image>()->sprite, Board().BtnSprites[1]);
}

TEST_F(ScoreBoardPanel, AnAnswerThatIsNotAListKeepsTheRowsAndOffersARetry) {
    RouteBoards({{"caloriesBalance", Answer{.body = BoardJson(Ranking(2))}},
                 {"balance", Answer{.body = R"({"error":"nope"})"}}});
    OpenBoard();
    ASSERT_EQ(Board().Rows().size(), 10u);

    Click(ButtonAt(Tab("Balance")));
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
    EXPECT_EQ(Window().CurrentExceptionType,
              app::ExceptionsSystem::ExceptionType::No_Server_Connection);
    // The failed switch leaves the earlier list alone: the first row still shows its calories,
    // 3000 - 1.
    EXPECT_EQ(Board().Rows().size(), 10u);
    EXPECT_EQ(Board().Rows().at(0)->userBalance->text, std::to_string(2999));

    // Retry asks for the same board again; now it answers.
    RouteBoards({{"balance", Answer{.body = BoardJson(Ranking(6))}}});
    server.ClearRequests();
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return Header("Rank") == "6"; }));
    EXPECT_EQ(Boards(), std::vector<std::string>{"balance"});
    EXPECT_EQ(Board().Rows().at(0)->userBalance->text, "100");
}

TEST_F(ScoreBoardPanel, AnErrorStatusOrAnEmptyAnswerIsARetryToo) {
    // The first answer has a readable list but a failing status, the second has no body at all;
    // either one alone must lead to the popup.
    for (Answer answer : {Answer{.status = 500, .body = "[]"}, Answer{.body = ""}}) {
        RouteBoards({{"caloriesBalance", answer}});
        OpenBoard();
        EXPECT_TRUE(PopupOpen());
        EXPECT_TRUE(Board().Rows().empty());
        // The popup must be gone before the next pass, since OpenBoard also stops waiting when one
        // is open and would accept this old one.
        Window().CloseMessageWindow();
        Click(ButtonAt("MainCanvas/ScoreBoardPanel/Box/CloseButton"));
    }
}

TEST_F(ScoreBoardPanel, ARetryStillWaitingWhenTheHubClosesEndsQuietly) {
    RouteBoards({{"caloriesBalance", Answer{.body = "{}"}}});
    OpenBoard();
    ASSERT_TRUE(PopupOpen());
    // The retry request is left hanging, so it is still waiting when the next line of the test
    // changes the scene.
    RouteBoards({{"caloriesBalance", Answer{.neverAnswer = true}}});
    Click(*Window().SingleButton);
    app::ScenesController::instance->LoadScene("RouletteScreen");
    ASSERT_TRUE(RunUntil([] { return Opened("RouletteScreen"); }));
    // Twice the request timeout is long enough for the hanging request to give up. Its failure
    // must not open a popup over the new screen.
    loop->RunFor(Worker().requestTimeOut * 2.0, 0.25);
    EXPECT_FALSE(PopupOpen());
}

}  // namespace
}  // namespace apptest
