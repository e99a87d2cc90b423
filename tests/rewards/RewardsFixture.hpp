#pragma once
// RewardsFixture: the hub with the daily rewards, opened for the player "me"
// against a scripted fixture server whose daily routes answer what a test
// sets (by default: a ladder with nothing due, a spin due). Screens are
// driven through the input dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../app/main_screen/MainScreenFixture.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Image.hpp"
#include "rewards/GradualAward.hpp"
#include "rewards/RewardsScene.hpp"
#include "rewards/WheelController.hpp"
#include "wire/Rewards.hpp"

namespace rewardstest {

using Fixture = engine::testing::FixtureServer;
using FixtureAnswer = engine::testing::Answer;

// A ladder of `days` days with `streak` reached and the given days claimed.
inline std::string LadderJson(int streak, std::vector<int> claimed, int days = 30) {
    std::string list;
    for (int day = 1; day <= days; ++day) {
        bool taken = std::find(claimed.begin(), claimed.end(), day) != claimed.end();
        if (!list.empty()) list += ",";
        list += "{\"awardAvailable\":" + std::string(day <= streak && !taken ? "true" : "false") +
                ",\"award\":{\"awardDay\":" + std::to_string(day) +
                ",\"wonBonus\":" + std::to_string(100 * day) + "}}";
    }
    return "{\"user\":{},\"winStreak\":" + std::to_string(streak) + ",\"historyAwards\":[" + list +
           "]}";
}

inline std::string InfoJson(int balance, bool spinAvailable) {
    return "{\"username\":\"me\",\"name\":\"Ann\",\"balance\":" + std::to_string(balance) +
           ",\"dailySpinAvailable\":" + (spinAvailable ? "true" : "false") + "}";
}

class RewardsFixture : public apptest::MainScreenFixture {
protected:
    static constexpr const char* kCanvas = "MainCanvas/";

    void SetUp() override {
        MainScreenFixture::SetUp();
        server.Route("GET", wire::kDailyBonus, FixtureAnswer{.body = LadderJson(1, {1})});
        server.Route("GET", wire::kDailyTime, FixtureAnswer{.body = "0"});
    }

    // The hub for a player with `balance` coins and, or not, a spin due.
    void OpenHub(int balance = 1000, bool spinAvailable = true) {
        server.Route("GET", "/api/users/info",
                     FixtureAnswer{.body = InfoJson(balance, spinAvailable)});
        StartApp(server.BaseUrl());
        RegisterRewardsScenes();
        auto record = Record("Ann", balance, 0);
        record.dailySpinAvailable = spinAvailable;
        OpenMainScreen(record);
        Step(3);
    }

    static engine::GameObject& UI(const std::string& path) { return Find(kCanvas + path); }
    static bool Visible(const std::string& path) {
        auto* object = engine::GameObject::Find(std::string(kCanvas) + path);
        return object && object->activeInHierarchy();
    }
    static std::string Text(const std::string& path) { return TextAt(kCanvas + path); }
    void Tap(const std::string& path) { Click(UI(path)); }

    std::vector<engine::testing::RecordedRequest> RequestsTo(const std::string& method,
                                                             const std::string& path) const {
        std::vector<engine::testing::RecordedRequest> found;
        for (auto& request : server.Requests())
            if (request.method == method && request.path == path) found.push_back(request);
        return found;
    }

    static WheelController& Wheel() {
        return *UI("FortunePanel/WheelBox/Wheel").GetComponent<WheelController>();
    }
    static GradualAward& Tile(int day) {
        auto& content = UI("GradualAwardPanel/Box/Scroll/Viewport/Content");
        return *content.transform().GetChild(day - 1)->gameObject().GetComponent<GradualAward>();
    }

    Fixture server;
    engine::testing::LogCapture logs;
};

}  // namespace rewardstest
