// The SQLite backend's own duty: checkpoints keep the WAL file bounded however
// many commits come without a pause.
#include <filesystem>

#include "server/GameState.hpp"
#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

TEST(SqliteStore, CheckpointsKeepTheWalBoundedUnderManyCommits) {
    TempDir dir;
    std::string path = (dir.Path() / "server.db").string();
    std::string error;
    auto store = Store::Open(path, &error);
    ASSERT_TRUE(store) << error;
    Account account;
    account.info.username = "ann";
    account.publicId = "ann-public";
    store->Write([&](Store::Tx& tx) { tx.InsertAccount(account); });

    // Each commit rewrites a state row of some 4 kB: without checkpoints the WAL would
    // hold every one of them, some 48 MB.
    const std::string state(4000, 'x');
    for (int i = 0; i < 12000; ++i) {
        store->Write([&](Store::Tx& tx) {
            tx.SetGameState(account.id, "slots", state + std::to_string(i));
        });
    }
    auto walBytes = std::filesystem::file_size(path + "-wal");
    EXPECT_LT(walBytes, 24u * 1024 * 1024) << walBytes;
    store->Read(
        [&](Store::Tx& tx) { EXPECT_EQ(tx.GameState(account.id, "slots"), state + "11999"); });
}

}  // namespace
}  // namespace server::testing
