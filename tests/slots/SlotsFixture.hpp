/*
 * Turns a player record and scripted server answers into a running slot screen that a test can
 * drive and read. The free functions write the server's JSON as text: Line makes one combination,
 * and Answer joins lines, a field and the player's new balances. Open must come first; a spin test
 * then sets an answer with RouteSpin, presses with Spin and waits with RunUntilSettled. The static
 * readers look their objects up again on each call, so they follow a reloaded screen, while the
 * model member keeps what Open found.
 */
#pragma once
// SlotsFixture: the app's persistent root and the slot screen opened through
// the scene loader on the test loop, for a player with the given record,
// against a scripted server (FixtureServer) or none (offline). Controls are
// pressed through the input dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/AppFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Scene.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "slots/CombinationController.hpp"
#include "slots/Model.hpp"
#include "slots/Singleton.hpp"
#include "slots/SlotController.hpp"
#include "slots/SlotMachineAPI.hpp"
#include "slots/SlotsScene.hpp"
#include "slots/View.hpp"

namespace slotstest {

using SlotMachine::Singleton;

inline app::UserInfo Record(int balance, int calories = 0, int freeSpins = 0, int lastBet = 0) {
    app::UserInfo record;
    record.username = "me";
    record.name = "Ann";
    record.balance = balance;
    record.caloriesBalance = calories;
    record.freeSpins = freeSpins;
    record.lastBet = lastBet;
    record.level = 1;
    return record;
}

// A spin answer: the field's rows as five item names each (type from the name).
inline std::string Field(const std::vector<std::vector<std::string>>& rows) {
    // Rows and names are read unchecked, so the caller must pass at least three rows of five
    // names; further ones are ignored.
    const char* rowNames[] = {"TOP", "MIDDLE", "BOTTOM"};
    const char* columns[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
    std::string out = "{";
    for (size_t r = 0; r < 3; ++r) {
        out += std::string(r ? "," : "") + "\"" + rowNames[r] + "\":{";
        for (size_t c = 0; c < 5; ++c) {
            const std::string& name = rows[r][c];
            // COMMON is matched with its underscore because ITEM_UNCOMMON contains COMMON as well.
            // ITEM_COMMON_2 hits the first test and ITEM_UNCOMMON falls through to the second,
            // which works as long as the uncommon name has no digit. A name that matches nothing
            // becomes LEGENDARY.
            std::string type = name.find("COMMON_") != std::string::npos    ? "COMMON"
                               : name.find("UNCOMMON") != std::string::npos ? "UNCOMMON"
                               : name.find("RARE") != std::string::npos     ? "RARE"
                               : name.find("EPIC") != std::string::npos     ? "EPIC"
                                                                            : "LEGENDARY";
            out += std::string(c ? "," : "") + "\"" + columns[c] + "\":{\"type\":\"" + type +
                   "\",\"name\":\"" + name + "\"}";
        }
        out += "}";
    }
    return out + "}";
}

// The five types that Field can write all appear, and no row holds the same item name twice.
inline std::string PlainField() {
    return Field(
        {{"ITEM_COMMON_1", "ITEM_COMMON_2", "ITEM_COMMON_3", "ITEM_COMMON_4", "ITEM_COMMON_5"},
         {"ITEM_COMMON_2", "ITEM_UNCOMMON", "ITEM_RARE", "ITEM_EPIC", "ITEM_LEGENDARY"},
         {"ITEM_COMMON_3", "ITEM_COMMON_4", "ITEM_COMMON_5", "ITEM_COMMON_1", "ITEM_RARE_1"}});
}

// A line of `count` ITEM_COMMON_1 along the top row paying `won`.
inline std::string Line(const std::string& name, int won, int count = 3) {
    std::string items;
    const char* columns[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
    // count may go up to 5, the length of columns.
    for (int i = 0; i < count; ++i)
        items += std::string(i ? "," : "") +
                 R"({"type":"COMMON","name":"ITEM_COMMON_1","row":"TOP","column":")" + columns[i] +
                 "\"}";
    return R"({"combinationName":")" + name + R"(","count":"THREE","type":"COMMON","wonAmount":)" +
           std::to_string(won) + R"(,"freeSpins":0,"items":[)" + items + "]}";
}

// The lines are pasted in without a check against the field. With PlainField the top row starts
// ITEM_COMMON_1, ITEM_COMMON_2, so a test that needs the pictures to match a Line passes its own
// field. The level is fixed at 1, as in Record.
inline std::string Answer(const app::UserInfo& user, const std::vector<std::string>& lines = {},
                          const std::string& field = PlainField()) {
    std::string combos;
    for (size_t i = 0; i < lines.size(); ++i) combos += (i ? "," : "") + lines[i];
    return R"({"gameField":)" + field + R"(,"combinations":[)" + combos +
           R"(],"userInfo":{"username":"me","name":"Ann","caloriesBalance":)" +
           std::to_string(user.caloriesBalance) + R"(,"balance":)" + std::to_string(user.balance) +
           R"(,"freeSpins":)" + std::to_string(user.freeSpins) + R"(,"lastBet":)" +
           std::to_string(user.lastBet) + R"(,"level":1,"progress":)" +
           std::to_string(user.progress) + R"(,"bonusGameProgress":)" +
           std::to_string(user.bonusGameProgress) + "}}";
}

class SlotsFixture : public apptest::AppFixture {
protected:
    static constexpr const char* kCanvas = "CasinoScreen/CasinoCanvas/";

    // Opens the slot screen through the loader; offline, spins are answered on the device.
    void Open(const app::UserInfo& record, bool offline = false) {
        // The order matters: the scene has to be registered, the player logged in and both routes
        // set before LoadScene starts the loading that uses them.
        Start(server.BaseUrl(), false);
        SlotMachine::RegisterCasinoScene(offline);
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        Worker().SetUserInfo(record);
        server.Route("GET", wire::kItemsInfo, {.body = kAmounts});
        // The loader reads the record again before it opens the screen.
        server.Route("GET", "/api/users/info", {.body = engine::json::Write(record)});
        app::ScenesController::instance->LoadScene("CasinoScreen");
        // An ASSERT returns from the function it stands in, so Open has to return void, and a
        // failure here does not by itself end the calling test.
        ASSERT_TRUE(RunUntil([] { return Opened("CasinoScreen"); }));
        Step(2);
        model = engine::FindObjectOfType<SlotMachine::Model>();
        ASSERT_NE(model, nullptr);
    }

    static engine::GameObject& UI(const std::string& path) { return Find(kCanvas + path); }
    // The path must name an object with a Text component, as the pointer is not checked.
    static std::string Text(const std::string& path) {
        return UI(path).GetComponent<engine::Text>()->text;
    }
    static SlotMachine::PlayerProperties& Player() { return Singleton::instance->playerProperties; }
    static SlotMachine::SlotController& Reel(int k) { return *Model().slots[size_t(k)]; }
    static SlotMachine::Model& Model() { return *engine::FindObjectOfType<SlotMachine::Model>(); }
    static std::string CellSprite(int reel, int cell) {
        return Reel(reel).currentlyItems[size_t(cell)]->Icon->sprite;
    }

    void Spin() { Click(UI("RollBttn")); }
    void RouteSpin(engine::testing::Answer answer) {
        server.Route("POST", wire::kSlotSpin, std::move(answer));
    }
    // Until every reel settled and the results step made the spin button ready again.
    bool RunUntilSettled(int frames = 900) {
        // Ready judges the present state alone and cannot tell a finished spin from one not yet
        // begun, so call this once the reels are turning.
        return RunUntil([] { return Ready(); }, frames);
    }
    static bool Ready() {
        auto* model = engine::FindObjectOfType<SlotMachine::Model>();
        // The null test comes first because Rolling goes through Model(), which dereferences its
        // lookup. The count has to be 0 as well: reels at rest do not yet mean that the results
        // step is over.
        return model && model->_slotsStopedCount == 0 && !Rolling() && RollReady();
    }
    static bool Rolling() {
        for (auto* reel : Model().slots)
            if (!reel->Settled()) return true;
        return false;
    }
    static bool RollReady() {
        auto* button = Find(std::string(kCanvas) + "RollBttn").GetComponent<engine::Button>();
        return button->onClick.Count() > 0 && button->interactable &&
               Find(std::string(kCanvas) + "RollBttn").GetComponent<engine::Image>()->sprite ==
                   "sl_roll_on";
    }
    std::vector<std::string> SpinBodies() const {
        std::vector<std::string> bodies;
        for (auto& r : server.Requests())
            if (r.path == wire::kSlotSpin) bodies.push_back(r.body);
        return bodies;
    }

    // The pay table test reads these numbers and the gaps between them: RARE has THREE alone,
    // LEGENDARY is empty and EPIC carries a SIX.
    static constexpr const char* kAmounts =
        R"({"COMMON":[{"count":"THREE","wonAmount":7},{"count":"FOUR","wonAmount":22},{"count":"FIVE","wonAmount":80}],)"
        R"("RARE":[{"count":"THREE","wonAmount":30}],"EPIC":[{"count":"THREE","wonAmount":25,"freeSpins":3},)"
        R"({"count":"SIX","wonAmount":99,"freeSpins":9}],"LEGENDARY":[]})";

    // One server object serves the whole test, also across a Restart with its BaseUrl.
    engine::testing::FixtureServer server;
    SlotMachine::Model* model = nullptr;
};

}  // namespace slotstest
