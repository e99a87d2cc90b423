#pragma once
// Store: the server's database, and the only code that speaks SQL. It owns
// one writing SQLite connection and, for a database file, read-only ones (as
// many as reads come at once, up to a cap); it brings the schema forward
// through numbered migrations when it opens, and hands out transactions.
// Write runs a function inside one IMMEDIATE transaction under the writer's
// lock, committing when the function returns and rolling back when it
// throws. Read runs it inside one read transaction on an idle reader, side by
// side with other reads and with the writer (for an in-memory database, on
// the writer under its lock); a function given to Read must not write. All
// statements are prepared once per connection and reused with bound values.
// Rules never see SQL: they get and give plain records through Tx.
//
// Durability: journal_mode=WAL, synchronous=NORMAL. A commit has reached the
// WAL file through write() before Write returns, so it lives in the kernel's
// page cache: killing the process at any moment (SIGKILL included) loses no
// acknowledged change, and a transaction cut off before its commit is rolled
// back whole when the database next opens. What NORMAL gives up is the fsync
// per commit: a power loss or kernel crash may lose the last commits before
// the next checkpoint, never the database's consistency. We keep that trade
// for the write rate (FULL costs a disk flush per spin); a deployment that
// must survive power loss without losing a play needs FULL here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Accounts.hpp"
#include "server/Scoreboard.hpp"

namespace server {

class Store {
public:
    class Tx;

    // ":memory:" opens a private in-memory database. Nothing (and `error` set) on failure.
    // `readers`: most read-only connections that serve Read side by side (a file only),
    // opened as reads come in at once.
    static std::unique_ptr<Store> Open(const std::string& path, std::string* error,
                                       int readers = 64);
    ~Store();

    void Read(const std::function<void(Tx&)>& work);
    void Write(const std::function<void(Tx&)>& work);

    static int SchemaVersion();

private:
    struct Connection;
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class Store::Tx {
public:
    std::optional<Account> AccountByUsername(const std::string& username);
    // The account of an unexpired token, by the token's hash.
    std::optional<Account> AccountByToken(const std::string& tokenHash, int64_t nowMs);
    void InsertAccount(Account& account);  // sets account.id
    void UpdateAccount(const Account& account);
    int64_t AccountCount();

    // Also drops tokens that have expired, so the table does not grow without end.
    void InsertToken(const IssuedToken& token, int64_t accountId, int64_t nowMs);

    int CountVisit(int64_t accountId, const std::string& game);  // the new count
    int Visits(int64_t accountId, const std::string& game);

    // A game's own state for one player (open rounds, clocks, progress), kept as the
    // text of the game's state record (server/GameState.hpp); nothing before its
    // first save. One row per player and game, written whole.
    std::optional<std::string> GameState(int64_t accountId, const std::string& game);
    void SetGameState(int64_t accountId, const std::string& game, const std::string& state);

    std::vector<Account> Board(BoardField field, int limit);
    // 1-based rank of `account` on the board, or `cap + 1` when it ranks below `cap`.
    int Rank(BoardField field, const Account& account, int cap);

private:
    friend class Store;
    explicit Tx(Connection& connection) : impl_(connection) {}
    Connection& impl_;
};

}  // namespace server
