#pragma once
// Store: the server's database behind one interface, and the only code that
// speaks SQL. Open picks the backend from the location: a postgresql:// (or
// postgres://) URL opens PostgreSQL (store/PostgresStore.hpp), anything else
// is an SQLite file or ":memory:" (store/SqliteStore.hpp). Both bring the
// schema forward through the same numbered migrations when they open and
// refuse a database of a newer server.
//
// Write runs a function inside one transaction that commits when it returns
// and rolls back when it throws; writes of one account never interleave (the
// SQLite backend has one writer; PostgreSQL locks the account's row when a
// write reads it), so a rule may read, change and save an account without
// losing a concurrent change. Read runs a function inside one read-only
// transaction that sees one commit throughout; a function given to Read must
// not write. A database fault (a lost connection included) throws out of
// Read and Write: the request fails, and the next one tries again.
// Rules never see SQL: they get and give plain records through Tx.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Accounts.hpp"
#include "server/Scoreboard.hpp"

namespace server {

// The guest sign-ups of one network address in its current window (server/SignUpLimit.hpp).
struct SignUpWindow {
    int64_t startMs = 0;
    int count = 0;
};

class Store {
public:
    class Tx;

    // Nothing, and a one-line `error`, when the database cannot be opened or brought
    // forward. `connections`: most connections that serve requests at once; SQLite keeps
    // its own count of readers beside its one writer and ignores it.
    static std::unique_ptr<Store> Open(const std::string& location, std::string* error,
                                       int connections = 8);
    static bool IsPostgresUrl(const std::string& location);
    // The location as a log line may show it: a URL's password is hidden.
    static std::string Describe(const std::string& location);
    // Both backends keep one list of migrations each, this long.
    static constexpr int kSchemaVersion = 3;
    static int SchemaVersion() { return kSchemaVersion; }

    virtual ~Store() = default;
    virtual void Read(const std::function<void(Tx&)>& work) = 0;
    virtual void Write(const std::function<void(Tx&)>& work) = 0;
};

class Store::Tx {
public:
    virtual ~Tx() = default;

    virtual std::optional<Account> AccountByUsername(const std::string& username) = 0;
    // The account of an unexpired token, by the token's hash.
    virtual std::optional<Account> AccountByToken(const std::string& tokenHash, int64_t nowMs) = 0;
    virtual void InsertAccount(Account& account) = 0;  // sets account.id
    virtual void UpdateAccount(const Account& account) = 0;
    virtual int64_t AccountCount() = 0;

    // Also drops tokens that have expired, so the table does not grow without end.
    virtual void InsertToken(const IssuedToken& token, int64_t accountId, int64_t nowMs) = 0;

    virtual int CountVisit(int64_t accountId, const std::string& game) = 0;  // the new count
    virtual int Visits(int64_t accountId, const std::string& game) = 0;

    // A game's own state for one player (open rounds, clocks, progress), kept as the
    // text of the game's state record (server/GameState.hpp); nothing before its
    // first save. One row per player and game, written whole.
    virtual std::optional<std::string> GameState(int64_t accountId, const std::string& game) = 0;
    virtual void SetGameState(int64_t accountId, const std::string& game,
                              const std::string& state) = 0;

    // The sign-up window of one address; in a write, held until the transaction ends.
    virtual std::optional<SignUpWindow> SignUpWindowOf(const std::string& address) = 0;
    virtual void SetSignUpWindow(const std::string& address, const SignUpWindow& window) = 0;
    virtual void DropSignUpWindowsBefore(int64_t startMs) = 0;

    virtual std::vector<Account> Board(BoardField field, int limit) = 0;
    // 1-based rank of `account` on the board, or `cap + 1` when it ranks below `cap`.
    virtual int Rank(BoardField field, const Account& account, int cap) = 0;
};

}  // namespace server
