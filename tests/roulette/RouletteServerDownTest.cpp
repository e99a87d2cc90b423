// The roulette spin with the server down just before it: the retry popup keeps
// the spin, and Retry plays the answer once the server is back.
//
// A fixture server cannot listen again on the port it left, so "back" is a
// second one the session's base address moves to; the fresh request the retry
// builds reads that address.
#include <memory>
#include <string>
#include <vector>

#include "../app/ServerDownTable.hpp"
#include "RouletteFixture.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "roulette/RouletteApi.hpp"

namespace roulettetest {
namespace {

using apptest::DownCase;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using Roulette::RouletteApi;

class RouletteDown : public apptest::DownAndBack<RouletteDown, RouletteFixture> {
protected:
    void Down() override { down.Stop(); }
    void Up() override {
        Worker().serverURL = back.BaseUrl();
        Worker().serverURLwithPort = back.BaseUrl();
    }

    void OpenOnline() {
        OpenTable(false, down.BaseUrl());
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
        if (!engine::FindObjectOfType<RouletteApi>())
            Find("RouletteScreen").AddComponent<RouletteApi>();
        RouletteEvents::RollEnd.Add([this](int number) { rolled.push_back(number); });
        player->SetBalance(500);
        back.Route("POST", RouletteApi::kPath,
                   Answer{.body = R"({"winningNumber":17,"wonAmount":0,)"
                                  R"("userDto":{"name":"Ann","rouletteBalance":490}})"});
    }

    FixtureServer down;
    FixtureServer back;
    std::vector<int> rolled;

public:
    static std::vector<DownCase<RouletteDown>> Cases();
};

std::vector<DownCase<RouletteDown>> RouletteDown::Cases() {
    return {
        {.name = "Spin",
         .reach =
             [](RouletteDown& t) {
                 t.OpenOnline();
                 t.Place(10, At("Table/Zero"));
                 ASSERT_EQ(t.table->Bets.size(), 1u);
             },
         .send = [](RouletteDown& t) { t.Click(UI("SpinButton")); },
         .retryKinds = {"Spin_IE"},
         .landed =
             [](RouletteDown& t) {
                 return t.rolled == std::vector<int>{17} && t.back.RequestCount() == 1;
             }},
    };
}

TEST_P(RouletteDown, RecoversOnceTheServerIsBack) {
    Play();
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, RouletteDown, ::testing::ValuesIn(RouletteDown::Cases()),
                         apptest::CaseName<RouletteDown>);

}  // namespace
}  // namespace roulettetest
