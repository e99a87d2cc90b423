/*
 * Assembles one run of the game from the options, the environment and the features built in, then
 * drives it frame by frame. The script and the server address are checked before a window or
 * folder is made. The settings gather the data folder and server URL, and scene registration
 * receives them. The frame loop lives in an inner block, so it is gone before the embedded server
 * is destroyed. A counter of milliseconds, written as frames start, ties that server's clock to
 * the loop in headless runs.
 */
#include "cli/App.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/DemoScene.hpp"
#include "cli/FrameLoop.hpp"
#include "cli/GameScenes.hpp"
#include "cli/LaunchSettings.hpp"
#include "cli/Options.hpp"
#include "cli/ScriptRunner.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/SdlMixerBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/net/Url.hpp"
#include "engine/platform/AdsSdk.hpp"
#include "engine/platform/SimulatedAdsSdk.hpp"
#include "engine/render/PictureMap.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Input.hpp"

#if defined(CASINO_HAS_SERVER) && __has_include("server/GameServer.hpp")
#include "server/GameServer.hpp"
#define CASINO_EMBEDDED_SERVER 1
#endif
#if defined(CASINO_HAS_NET) && __has_include("engine/net/WebRequest.hpp")
#include "engine/net/WebRequest.hpp"
#define CASINO_NET 1
#endif

namespace cli {
namespace {

// The signal handler does nothing but set this flag; RunUntilQuit gets StopRequested to poll it,
// so the shutdown work runs in normal code and not inside the handler.
std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

bool StopRequested() {
    return stopRequested.load();
}

bool KnownKey(std::string_view name) {
    return engine::ParseKeyCode(name).has_value();
}

// An unset variable and an empty one both come back as an empty string, so callers need only one
// test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int RunCasino(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed = ParseOptions(argc, argv);
    // The parser has already chosen the texts and the exit code for a run that ends here.
    if (!parsed.options) {
        out << parsed.out;
        err << parsed.err;
        return parsed.exitCode;
    }
    const Options& o = *parsed.options;
    // A level name that does not parse falls back to Info.
    engine::Log::SetStderrLevel(
        engine::Log::ParseLevel(o.logLevel).value_or(engine::LogLevel::Info));

    std::optional<Script> script;
    if (!o.script.empty()) {
        ScriptParse parse = LoadScript(o.script, KnownKey);
        if (!parse.script) {
            err << "casino: " << parse.error << "\n";
            return 2;
        }
        script = std::move(parse.script);
    }
    std::optional<engine::net::ServerAddress> server;
    if (!o.server.empty()) {
        std::string why;
        server = engine::net::ParseServerAddress(o.server, &why);
        if (!server) {
            err << "casino: --server must be an http:// or https:// URL of the form "
                   "scheme://host[:port], not '"
                << o.server << "': " << why << "\n";
            return 2;
        }
    }

    engine::RendererConfig rendererConfig;
    rendererConfig.fontPath = Env("CASINO_FONT");
    rendererConfig.drawAlways = o.drawAlways;
    if (auto assets = Env("CASINO_ASSETS"); !assets.empty())
        engine::PictureMap::SetAssetsFolder(assets);
    std::unique_ptr<engine::Renderer> window;
    // In a headless run the window pointer stays null and is handed to the frame loop that way.
    if (!o.headless) {
        std::string why;
        window = engine::Renderer::Create(rendererConfig, &why);
        if (!window) {
            err << "casino: " << why << "; run with --headless to play without a window\n";
            return 1;
        }
    }

    LaunchSettings settings;
    settings.headless = o.headless;
    settings.seed = o.seed;
    settings.startScene = o.scene;
    settings.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    // A folder that already exists sets no error, so repeated runs pass.
    std::filesystem::create_directories(settings.dataDir, ec);
    if (ec) {
        err << "casino: cannot create the data folder '" << settings.dataDir
            << "': " << ec.message() << "\n";
        return 1;
    }
    // Seeded before scenes are registered or loaded, so their random draws follow the given seed.
    if (o.seed) engine::Random::Seed(*o.seed);

    // A headless run plays on simulated time, as fast as it can; the embedded server
    // follows that clock, so a countdown of minutes takes its minutes for both sides.
    auto simulatedMs = std::make_shared<std::atomic<int64_t>>(0);
#ifdef CASINO_EMBEDDED_SERVER
    // Declared outside the block that holds the frame loop, so the server outlives the loop and is
    // still there during the game's shutdown.
    std::unique_ptr<server::GameServer> embedded;
#endif
    if (server) {
        settings.serverUrl = server->Base();
        settings.serverUrlWithPort = server->BaseWithPort();
    } else {
#ifdef CASINO_EMBEDDED_SERVER
        server::ServerConfig config;
        config.bind = "127.0.0.1";
        // Port 0 lets the system pick a free port, so the URL can be read only after Start has
        // succeeded.
        config.port = 0;
        config.dbPath = (std::filesystem::path(settings.dataDir) / "server.db").string();
        config.logRequests = engine::Log::StderrLevel() == engine::LogLevel::Info;
        config.seed = o.seed;
        if (o.headless) {
            auto started = std::chrono::system_clock::now();
            config.clock = [simulatedMs, started] {
                // After 90000 simulated milliseconds the server sees its start time plus 90
                // seconds, however little real time has passed.
                return started + std::chrono::milliseconds(simulatedMs->load());
            };
        }
        embedded = std::make_unique<server::GameServer>(std::move(config));
        std::string why;
        if (!embedded->Start(&why)) {
            err << "casino: cannot start the embedded game server: " << why << "\n";
            return 1;
        }
        settings.serverUrl = embedded->BaseUrl();
        settings.serverUrlWithPort = embedded->BaseUrl();
        settings.embeddedServer = true;
        out << "game server: " << settings.serverUrl << " (embedded)\n" << std::flush;
#else
        err << "casino: no game server available (this build has no reference server; "
               "pass --server URL)\n";
#endif
    }

    // The setting reaches only the simulated ads; with another SDK in place the pointer is null
    // and nothing changes.
    if (auto* simulated = engine::Ads::Simulated()) simulated->SetFill(o.ads != "none");
    RegisterDemoScene();
    RegisterGameScenes(settings);
    const auto& entry = engine::SceneManager::GetEntry();
    // The scene named on the command line wins, then the registered entry's start scene, then the
    // demo. The entry is read after registration.
    std::string start = !o.scene.empty()            ? o.scene
                        : !entry.startScene.empty() ? entry.startScene
                                                    : std::string(kDemoScene);
    if (!engine::SceneManager::IsRegistered(start)) {
        std::string names;
        for (auto& name : engine::SceneManager::RegisteredNames())
            names += (names.empty() ? "" : ", ") + name;
        err << "casino: unknown scene '" << start << "' (scenes: " << names << ")\n";
        return 2;
    }

    int rc = 0;
    {
        FrameLoop loop(std::move(window), rendererConfig);
        // The device opens on the first sound; without one the game stays silent, warned once.
        engine::Audio::Use<engine::SdlMixerBackend>();
        // Loop time is in seconds, so 1.5 is stored as 1500. The handler holds a reference to the
        // loop and must be removed before the loop goes.
        auto followClock = engine::Runtime::frameStarted.Add(
            [&loop, simulatedMs] { simulatedMs->store(int64_t(loop.Now() * 1000)); });
#ifdef CASINO_NET
        engine::net::Install();
#endif
        // Built before the start scene is requested, so its objects are in place when that scene
        // loads.
        if (entry.buildPersistentRoot) entry.buildPersistentRoot();
        engine::SceneManager::LoadSceneAsync(start);

        if (script) {
            rc = ScriptRunner(loop, out, err).Run(*script);
        } else if (!o.screenshot.empty()) {
            int frames = 0;
            // Steps until the requested time, but for at least two frames even when that time is
            // 0. The 1e-9 allowance keeps rounding in the summed frame times from costing one
            // extra frame.
            while ((loop.Now() < o.after - 1e-9 || frames < 2) &&
                   !engine::Runtime::QuitRequested()) {
                loop.Step();
                ++frames;
            }
            std::string why;
            if (engine::Runtime::QuitRequested()) {
                err << "casino: the game quit before the screenshot\n";
                rc = 1;
            } else if (!loop.Screenshot(o.screenshot, &why)) {
                err << "casino: " << why << "\n";
                rc = 1;
            } else {
                out << "screenshot: " << o.screenshot << "\n";
            }
        } else {
            // The flag is global and may still be set from an earlier call in the same process,
            // which would end this run at once.
            stopRequested = false;
            auto previousInt = std::signal(SIGINT, OnSignal);
            auto previousTerm = std::signal(SIGTERM, OnSignal);
            loop.RunUntilQuit(StopRequested);
            // Gives the caller its own signal handlers back, since the process may go on after
            // this function returns.
            std::signal(SIGINT, previousInt);
            std::signal(SIGTERM, previousTerm);
        }
        // The clock handler goes first, then the game hears of the quit while the runtime still
        // stands; the reset follows, and the audio backend is dropped last.
        engine::Runtime::frameStarted.Remove(followClock);
        engine::Runtime::SendApplicationQuit();
        engine::Runtime::Reset();
        engine::Audio::SetBackend(nullptr);
    }
    return rc;
}

}  // namespace cli
