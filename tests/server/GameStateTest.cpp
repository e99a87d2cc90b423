#include "server/GameState.hpp"

#include <gtest/gtest.h>

#include "ServerTestSupport.hpp"
#include "engine/core/Record.hpp"
#include "server/store/Store.hpp"

namespace {

struct SampleState {
    int round = 0;
    std::string phase = "idle";
};
ENGINE_RECORD(SampleState, round, phase)

server::Account NewAccount(server::Store::Tx& tx, const std::string& username) {
    server::Account account;
    account.info.username = username;
    account.publicId = username + "-public";
    tx.InsertAccount(account);
    return account;
}

using GameState = server::testing::BackendTest;

TEST_P(GameState, APlayerStartsFromTheDefaultsAndKeepsWhatWasSavedPerGame) {
    std::string path = LastingDatabase();
    int64_t ann = 0, bob = 0;
    {
        auto store = server::Store::Open(path, nullptr);
        ASSERT_TRUE(store);
        store->Write([&](server::Store::Tx& tx) {
            ann = NewAccount(tx, "ann").id;
            bob = NewAccount(tx, "bob").id;
            auto fresh = server::LoadGameState<SampleState>(tx, ann, "slots");
            EXPECT_EQ(fresh.round, 0);
            EXPECT_EQ(fresh.phase, "idle");
            server::SaveGameState(tx, ann, "slots", SampleState{3, "spinning"});
            server::SaveGameState(tx, ann, "slots", SampleState{4, "won"});
            server::SaveGameState(tx, ann, "gym", SampleState{1, "training"});
        });
    }
    auto store = server::Store::Open(path, nullptr);
    ASSERT_TRUE(store);
    store->Read([&](server::Store::Tx& tx) {
        auto slots = server::LoadGameState<SampleState>(tx, ann, "slots");
        EXPECT_EQ(slots.round, 4);
        EXPECT_EQ(slots.phase, "won");
        EXPECT_EQ(server::LoadGameState<SampleState>(tx, ann, "gym").phase, "training");
        EXPECT_EQ(server::LoadGameState<SampleState>(tx, bob, "slots").round, 0);
    });
    store->Write(
        [&](server::Store::Tx& tx) { tx.SetGameState(bob, "slots", "{\"round\":\"x\"}"); });
    store->Read([&](server::Store::Tx& tx) {
        EXPECT_EQ(server::LoadGameState<SampleState>(tx, bob, "slots").round, 0);
    });
}

SERVER_TEST_ON_BOTH_BACKENDS(GameState);

}  // namespace
