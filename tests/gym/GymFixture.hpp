/*
 * Builds JSON answers in the shape the gym reads, serves them from a local server, and offers
 * short calls to open the hub, tap objects by path and read what is shown or was sent. Routes,
 * catalogue, state and player are set first, because OpenGym starts the app against them. Most
 * readers look objects up by scene path or through the GymApi instance, so they work only once the
 * hub is open.
 */
#pragma once
// GymFixture: the main screen with its gym panel against a fixture server
// that plays the gym's routes. A test sets the catalogue (entries by level)
// and the player's gym state, opens the hub and taps through the dispatcher:
// the equipment buttons, the box's buttons, the popups.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../app/main_screen/MainScreenFixture.hpp"
#include "app/ExceptionsSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "gym/GymApi.hpp"
#include "gym/GymController.hpp"
#include "gym/GymMessages.hpp"
#include "gym/GymScene.hpp"
#include "gym/MessagesHolder.hpp"

namespace gymtest {

using Json = nlohmann::ordered_json;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using engine::testing::RecordedRequest;

// The index makes the name and the title: 1 gives "piece1" and "Piece 1". The server knows a piece
// by its name, and the box shows its title. Times are in milliseconds.
inline Json Piece(int index, int level, int price = 100, int timeMs = 60'000, int kcal = 250) {
    return Json{{"name", "piece" + std::to_string(index)},
                {"title", "Piece " + std::to_string(index)},
                {"price", price},
                {"trainingTime", timeMs},
                {"burnCalories", kcal},
                {"level", level}};
}

// The gym state answer: the owned pieces and, when given, the one training.
inline Json GymState(const Json& owned, const Json& current = nullptr) {
    // With no current piece the answer says training false, time 0 and a null piece. The null
    // check comes before the lookup of trainingTime, which a null value does not have.
    return Json{{"user", Json::object()},
                {"training", !current.is_null()},
                {"trainingTime", current.is_null() ? 0 : int(current["trainingTime"])},
                {"currentEquipment", current},
                {"equipments", owned}};
}

class GymFixture : public apptest::MainScreenFixture {
protected:
    // Both paths end in a slash, so that a part's name can be appended directly.
    static constexpr const char* kView = "MainCanvas/GymView/";
    static constexpr const char* kBox = "MainCanvas/GymView/GymMessage/";

    void SetUp() override {
        MainScreenFixture::SetUp();
        // The answer is built at each request from `user`, so a test may change the player after
        // this set-up and the server still tells the same story as the opened screen.
        server.Route("GET", "/api/users/info", [this](const RecordedRequest&) {
            return Answer{.body = Json{{"username", "me"},
                                       {"name", "Ann"},
                                       {"balance", user.balance},
                                       {"caloriesBalance", user.caloriesBalance},
                                       {"level", user.level}}
                                      .dump()};
        });
        server.Route("PUT", "/api/statistics/update", Answer{.body = "{}"});
        server.Route("PUT", "/api/training/finish",
                     Answer{.body = R"({"message":"done","burnedCalories":300})"});
        // The stored id matches the username that the info route answers.
        engine::PlayerPrefs::SetString("Player_id", "me");
        // Tests count from these numbers: a balance of 1000, 500 calories and level 2.
        user = Record("Ann", 1000, 500);
        user.level = 2;
    }

    void SetCatalogue(const Json& entries) {
        catalogue = entries;
        // The body is written out here once; a later change to the entries needs another call to
        // be served.
        server.Route("GET", "/api/training/equipments",
                     Answer{.body = Json{{"equipments", entries}}.dump()});
    }
    void SetState(const Json& state) {
        server.Route("GET", "/api/training/user/equipments", Answer{.body = state.dump()});
    }
    void SetElapsed(int ms) {
        // This route answers with a bare number of milliseconds, not an object.
        server.Route("GET", "/api/training/time", Answer{.body = std::to_string(ms)});
    }

    // Opens the hub with the gym and waits until the gym state has arrived.
    void OpenGym(bool waitForState = true) {
        // The order matters: the app starts against the server, the gym's scenes are registered,
        // and then the main screen that uses them opens.
        StartApp(server.BaseUrl());
        RegisterGymScenes();
        OpenMainScreen(user);
        if (waitForState) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(RunUntil([] { return Api().UserEquipments.has_value(); }));
            Step(2);
        }
    }
    // A fresh process for the next case of a table: a new loop, no scenes registered.
    void Fresh() {
        // The old loop is destroyed before the new one is made; assigning the new one directly
        // would have both alive for a moment.
        loop.reset();
        engine::SceneManager::ForgetRegistrations();
        loop = std::make_unique<engine::testing::Loop>();
    }
    void GoToGym() {
        Click(ButtonAt("MainCanvas/goToGymBttn"));
        Step(2);
    }

    static GymApi& Api() { return *GymApi::instance; }
    static GymController& Controller() {
        return *Find("MainCanvas/Gym").GetComponent<GymController>();
    }
    static engine::GameObject& ButtonObject(int index) {
        return Find(std::string(kView) + "GymButtons/Gym" + std::to_string(index));
    }
    static MultiImageButton& GymButton(int index) {
        return *ButtonObject(index).GetComponent<MultiImageButton>();
    }
    static bool LockShown(int index) {
        return Find(std::string(kView) + "GymButtons/Gym" + std::to_string(index) + "/Lock")
            .activeSelf();
    }
    void Tap(int index) { Click(ButtonObject(index)); }

    static engine::GameObject& BoxPart(const std::string& name) { return Find(kBox + name); }
    static bool BoxOpen() { return Find("MainCanvas/GymView/GymMessage").activeSelf(); }
    static std::string BoxText(const std::string& name) {
        return BoxPart(name).GetComponent<engine::Text>()->text;
    }
    static bool Shown(const std::string& name) { return BoxPart(name).activeSelf(); }
    // A hidden button counts as not usable, even when its interactable flag is set.
    static bool Usable(const std::string& name) {
        return Shown(name) && BoxPart(name).GetComponent<engine::Button>()->interactable;
    }
    void Press(const std::string& name) { Click(BoxPart(name)); }

    static std::string TimerText() { return TextAt(std::string(kView) + "TimerPanel/Timer"); }
    static bool TimerPanelShown() { return Find(std::string(kView) + "TimerPanel").activeSelf(); }
    // The gym object shown: "Idle", "Gym0".., or "" when none.
    static std::string ShownGym() {
        // The names of all the active gyms are joined, so two shown at once give a text such as
        // "IdleGym0" and fail a comparison with one name.
        std::string shown;
        for (auto* gym : Api().Gyms)
            if (gym->activeSelf()) shown += gym->name();
        return shown;
    }

    // Counts exact matches of method and path among all requests the server has recorded,
    // including those from before the latest action.
    size_t Sent(const std::string& method, const std::string& path) const {
        size_t count = 0;
        for (const auto& request : server.Requests())
            if (request.method == method && request.path == path) ++count;
        return count;
    }
    bool WaitSent(const std::string& method, const std::string& path, size_t count = 1) {
        // Waits for at least `count` requests in total, so a test that expects a second one has to
        // pass 2.
        return RunUntil([&] { return Sent(method, path) >= count; }, 600);
    }

    // The server belongs to the fixture and not to the loop, so its routes and recorded requests
    // carry over a call to Fresh.
    FixtureServer server;
    app::UserInfo user;
    Json catalogue;
};

}  // namespace gymtest
