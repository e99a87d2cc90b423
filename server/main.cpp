// casino-server: the reference game server as its own program. Runs until
// SIGINT or SIGTERM; a setting or database it cannot use is one line on
// stderr and exit code 1.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "server/GameServer.hpp"

// Binds most options straight to the fields of `config`, so the defaults of ServerConfig stay in
// force for whatever the command line leaves out. Durations, the seed and the quiet flag go
// through locals and are copied over after parsing. The main thread then starts the server and
// sleeps until a stop signal.
int main(int argc, char** argv) {
    server::ServerConfig config;
    CLI::App app{
        "casino-server: the reference game server of casino (HTTP + JSON; SQLite, or "
        "PostgreSQL for several instances over one database)."};
    app.add_option("--port", config.port, "Port to listen on; 0 picks a free one and prints it")
        ->capture_default_str();
    app.add_option("--bind", config.bind, "Address to listen on")->capture_default_str();
    // default_str sets only the text shown in the help; without --db, config.dbPath keeps the
    // value ServerConfig gave it.
    app.add_option("--db", config.dbPath,
                   "Database: an SQLite file, or postgresql://user@host:port/db")
        ->default_str(server::DefaultDatabasePath());
    app.add_option("--db-pool", config.dbPool,
                   "PostgreSQL connections of this instance (requests on the database at once)")
        ->capture_default_str();
    uint64_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the game generator, for reproducible games");
    app.add_flag("--test-admin", config.testAdmin,
                 "Enable PUT /api/test/user?username=&balance=&caloriesBalance= (tests only; "
                 "answered only on loopback)");
    app.add_option("--workers", config.workerThreads,
                   "Connections served at once, one thread each; more wait their turn")
        ->capture_default_str();
    // CLI11 fills a plain integer here, starting from the configured default, so writing it back
    // after the parse changes nothing when the option is absent.
    int64_t keepAliveSeconds = config.keepAliveTimeout.count();
    app.add_option("--keep-alive-timeout", keepAliveSeconds,
                   "Seconds an idle connection is kept open for its next request")
        ->capture_default_str();
    int64_t readSeconds = config.readTimeout.count();
    app.add_option("--read-timeout", readSeconds,
                   "Seconds a request may pause between two reads before it is dropped")
        ->capture_default_str();
    app.add_option("--keep-alive-requests", config.keepAliveRequests,
                   "Requests one connection may make before the server closes it")
        ->capture_default_str();
    bool quiet = false;
    app.add_flag("--quiet", quiet, "No request log lines");
    app.add_option("--starting-balance", config.startingBalance, "Coins of a new guest")
        ->capture_default_str();
    int64_t tokenSeconds = config.tokenLifetime.count();
    app.add_option("--token-lifetime", tokenSeconds, "Session token lifetime in seconds")
        ->capture_default_str();
    app.add_option("--ad-reward", config.adReward, "Coins per rewarded video")
        ->capture_default_str();
    // Held in milliseconds but offered in seconds. The value is written back even when the option
    // is absent, so only whole seconds survive: a default of 1500 ms would become 1 s.
    int64_t adIntervalSeconds = config.adRewardInterval.count() / 1000;
    app.add_option("--ad-interval", adIntervalSeconds,
                   "Seconds between two paid rewarded videos of one player")
        ->capture_default_str();
    app.add_option("--guest-limit", config.guestSignUpsPerAddress,
                   "Guest accounts one address may make per window; 0: no limit")
        ->capture_default_str();
    int64_t guestWindowSeconds = config.guestSignUpWindow.count() / 1000;
    app.add_option("--guest-window", guestWindowSeconds, "Seconds of the guest sign-up window")
        ->capture_default_str();
    app.add_option("--board-top", config.boardTopSize, "Rows of the scoreboard's top")
        ->capture_default_str();
    app.add_option("--board-cap", config.boardCallerCap,
                   "Lowest rank for which the board runs down to the caller")
        ->capture_default_str();
    // Returns from main on a bad option or after --help, so nothing below runs then. The locals
    // hold the user's values only from here on.
    CLI11_PARSE(app, argc, argv);

    // Tests whether the option was given, not its value, so --seed 0 counts as a seed too.
    if (*seedOption) config.seed = seed;
    config.logRequests = !quiet;
    config.tokenLifetime = std::chrono::seconds(tokenSeconds);
    config.keepAliveTimeout = std::chrono::seconds(keepAliveSeconds);
    config.readTimeout = std::chrono::seconds(readSeconds);
    config.adRewardInterval = std::chrono::seconds(adIntervalSeconds);
    config.guestSignUpWindow = std::chrono::seconds(guestWindowSeconds);

    // Blocked before the server's threads exist, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask. Were it set after Start, a worker could take SIGINT with its
    // default action and end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::GameServer gameServer(config);
    std::string error;
    if (!gameServer.Start(&error)) {
        fmt::print(stderr, "casino-server: {}\n", error);
        return 1;
    }
    // Printed only after Start succeeds, since with --port 0 the port is not picked before then.
    fmt::print("casino-server: listening on {}\n", gameServer.BaseUrl());
    if (config.testAdmin) {
        fmt::print(
            "casino-server: test admin endpoints (/api/test/...) on, answered only to clients on "
            "this machine (127.0.0.1, ::1)\n");
    }
    // Stdout is usually fully buffered when it goes to a pipe or file; without the flush, a script
    // waiting for the address could see nothing while main sleeps below.
    std::fflush(stdout);

    int signal = 0;
    // A stop signal that came during startup is still pending and is taken here at once. Stop then
    // runs as ordinary code on the main thread, free of the limits of a signal handler.
    sigwait(&stopSignals, &signal);
    gameServer.Stop();
    return 0;
}
