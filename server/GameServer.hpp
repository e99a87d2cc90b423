#pragma once
// GameServer: the reference game server, run inside a process. It owns the
// database (Store), the HTTP server and its listening thread. Start opens the
// database, binds the address and returns once the server answers; Stop (and
// the destructor) ends the listening thread and closes the database. The
// `casino` client embeds one when no server address is given, and tests start
// one per fixture; `casino-server` is the same thing as its own program.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/Bonus.hpp"
#include "server/Slots.hpp"

namespace server {

struct ServerConfig {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 = a free port
    // An SQLite file (empty = DefaultDatabasePath(); ":memory:" for tests) or a
    // postgresql://user@host:port/db URL, for several instances over one database.
    std::string dbPath;
    int dbPool = 8;                // PostgreSQL connections of this instance
    std::optional<uint64_t> seed;  // reproducible games
    // PUT /api/test/user sets balances; 404 when off, and to peers not on this machine.
    bool testAdmin = false;
    bool logRequests = true;  // one stderr line per request; faults are logged always

    // Connections served at once, each on its own thread; later ones wait for a free one.
    int workerThreads = 256;
    // How long a connection may wait silent for its next request, or between two reads
    // inside one, before it is closed. Short, so a silent client frees its thread soon.
    std::chrono::seconds keepAliveTimeout{2};
    std::chrono::seconds readTimeout{2};
    int keepAliveRequests = 100;  // requests on one connection before it is closed

    int startingBalance = 1000;
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    int adReward = 100;
    std::chrono::milliseconds adRewardInterval = std::chrono::minutes(5);
    // Guest accounts one address may make per window; 0 turns the limit off.
    int guestSignUpsPerAddress = 20;
    std::chrono::milliseconds guestSignUpWindow = std::chrono::minutes(10);
    int boardTopSize = 100;
    int boardCallerCap = 1000;
    SlotSettings slots;
    BonusSettings bonus;

    // Decides whether a play token proves ownership of the account `username`.
    // Empty: play-token login is refused.
    std::function<bool(const std::string& playToken, const std::string& username)>
        playTokenVerifier;
    // Empty: the system clock. Tests move time with it.
    std::function<std::chrono::system_clock::time_point()> clock;
};

// $XDG_DATA_HOME/casino/server.db, else ~/.local/share/casino/server.db.
std::string DefaultDatabasePath();

class GameServer {
public:
    explicit GameServer(ServerConfig config);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Returns once the server is listening; false with a one-line reason otherwise.
    bool Start(std::string* error = nullptr);
    void Stop();
    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    // Test helper, the same as the admin endpoint (works whether or not it is on).
    // False for an unknown login id, a negative value or a stopped server.
    bool SetUserBalances(const std::string& username, std::optional<int> balance,
                         std::optional<int> caloriesBalance);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
