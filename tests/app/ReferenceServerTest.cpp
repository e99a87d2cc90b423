// Sign-in against the reference game server while it is down: the port is
// closed, so every request is refused at once. The retry popup keeps the
// failed request; once a server listens on that port again, Retry signs in.
#ifdef CASINO_HAS_SERVER

#include <memory>

#include "AppFixture.hpp"
#include "server/GameServer.hpp"

namespace apptest {
namespace {

using Kind = app::ExceptionsSystem::ExceptionType;

class ServerDown : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(StartServer(0));
        port = server->Port();
        url = server->BaseUrl();
    }

    bool StartServer(int onPort) {
        server::ServerConfig config;
        config.port = onPort;
        config.dbPath = (dir / "server.db").string();
        config.logRequests = false;
        server = std::make_unique<server::GameServer>(config);
        std::string why;
        bool started = server->Start(&why);
        EXPECT_TRUE(started) << why;
        return started;
    }

    void StopServer() { server.reset(); }

    std::string Label(const std::string& name) {
        return Find("MainCanvas/TopBar/" + name).GetComponent<engine::Text>()->text;
    }

    // The login fails, the no-server popup offers Retry and leaves input on;
    // with the server back, Retry opens the main screen.
    void ExpectRetryAfterTheServerIsBack(const std::string& retryKind) {
        ClickLogin();
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }));
        EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
        EXPECT_EQ(PopupText(), app::kNoServerText);
        EXPECT_TRUE(Window().RetryObject->activeSelf());
        EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{retryKind});
        EXPECT_TRUE(InputEnabled());
        RunUntil([] { return false; }, 60);
        EXPECT_FALSE(SceneOpen("MainScreen"));

        ASSERT_TRUE(StartServer(port));
        Click(*Window().SingleButton);
        ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
        EXPECT_FALSE(PopupOpen());
        EXPECT_TRUE(InputEnabled());
    }

    std::unique_ptr<server::GameServer> server;
    int port = 0;
    std::string url;
};

TEST_F(ServerDown, AFirstStartRegistersOnceTheServerIsBack) {
    StopServer();
    Start(url);
    ExpectRetryAfterTheServerIsBack("IE_RegistrationRequest");
    EXPECT_EQ(Label("Login").rfind("Guest ", 0), 0u) << Label("Login");
    EXPECT_EQ(Label("Score"), "1000");
    EXPECT_EQ(Label("Kcal"), "0");
    EXPECT_FALSE(engine::PlayerPrefs::GetString("Player_id").empty());
}

TEST_F(ServerDown, AReturningPlayerLogsInOnceTheServerIsBack) {
    Start(url);
    ClickLogin();
    ASSERT_TRUE(RunUntil([] { return Opened("MainScreen"); }));
    std::string name = Label("Login");
    std::string id = engine::PlayerPrefs::GetString("Player_id");

    StopServer();
    Restart(url);
    ExpectRetryAfterTheServerIsBack("IE_LoginRequest");
    EXPECT_EQ(Label("Login"), name);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Player_id"), id);
}

}  // namespace
}  // namespace apptest

#endif
