#pragma once
// Store: the server's database, and the only code that speaks SQL. It owns one
// SQLite connection (WAL mode, busy time-out, foreign keys), brings the schema
// forward through numbered migrations when it opens, and hands out
// transactions: Read runs a function under the connection's lock, Write runs
// it inside one transaction that commits when the function returns and rolls
// back when it throws. All statements are prepared once and reused with bound
// values. Rules never see SQL: they get and give plain records through Tx.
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
    static std::unique_ptr<Store> Open(const std::string& path, std::string* error);
    ~Store();

    void Read(const std::function<void(Tx&)>& work);
    void Write(const std::function<void(Tx&)>& work);

    static int SchemaVersion();

private:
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
    explicit Tx(Impl& impl) : impl_(impl) {}
    Impl& impl_;
};

}  // namespace server
