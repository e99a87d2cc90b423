// Clients that hold connections without finishing a request: silent ones,
// ones that announce a body and never send it, and bodies that could never be
// taken. None may keep the server from answering everyone else.
#include <thread>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// Time-outs far longer than the tests, so a stalled connection holds its thread throughout.
ServerConfig Patient(ServerConfig config) {
    // With short time-outs the server would shed the stalled clients by itself, and a test could
    // pass without showing that it serves others beside them.
    config.keepAliveTimeout = 60s;
    config.readTimeout = 60s;
    return config;
}

using SlowClients = BackendTest;

TEST_P(SlowClients, RequestIsAnsweredWhileIdleAndHalfSentConnectionsStayOpen) {
    GameServer server(Patient(TestConfig(nullptr)));
    ASSERT_TRUE(server.Start());
    ApiClient api(server.Port());
    std::string token = api.Guest();

    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 64; ++i) stalled.push_back(std::make_unique<RawConnection>(server.Port()));
    // The blank line ends the headers, so the server is left waiting for 100 body bytes that do
    // not come. With the silent ones, 80 connections are held.
    for (int i = 0; i < 16; ++i) {
        auto connection = std::make_unique<RawConnection>(server.Port());
        connection->Send(
            "POST /api/token/create HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n");
        stalled.push_back(std::move(connection));
    }
    for (const auto& connection : stalled) ASSERT_TRUE(connection->IsOpen());
    std::this_thread::sleep_for(100ms);  // the server has taken them all

    // A new client needs a connection of its own, opened after the 80 held ones, so the answer
    // cannot ride on an earlier one.
    ApiClient fresh(server.Port());
    EXPECT_EQ(fresh.Info(token).status, 200);
    EXPECT_EQ(fresh.Guest().empty(), false);
}

TEST_P(SlowClients, SilentAndHalfSentConnectionsAreClosedAfterTheirTimeOut) {
    ServerConfig config = TestConfig(nullptr);
    config.keepAliveTimeout = 1s;
    config.readTimeout = 1s;
    GameServer server(config);
    ASSERT_TRUE(server.Start());

    // The empty string sends nothing at all; the other stops after 6 of its 100 announced bytes.
    for (std::string sent :
         {std::string(), std::string("POST /api/token/create HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                     "Content-Length: 100\r\n\r\n{\"user")}) {
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Send(sent));
        auto start = std::chrono::steady_clock::now();
        auto reply = connection.Read(10s);
        EXPECT_TRUE(reply.closed) << sent;
        // The bound lies under the 10 s that Read is given, so a read that merely gave up cannot
        // pass for a close, yet it leaves ample room above the 1 s limits.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 8s) << sent;
    }
}

TEST_P(SlowClients, BodiesThatCannotBeTakenAreRefusedBeforeTheyArriveAndTheConnectionEnds) {
    // With 60 s time-outs, a reply within the 10 s read must come from the headers alone, not from
    // a time-out running out.
    GameServer server(Patient(TestConfig(nullptr)));
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* head;  // request line and headers; no body is ever sent
        int status;
    };
    const std::string line = "POST /api/token/create HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (auto [head, status] : {
             // The first three sit at the edges of 64-bit integers: a parser that wrapped would
             // turn 2^64 into 0 and accept it, and a signed one would see 2^63 as negative.
             Case{"Content-Length: 18446744073709551616\r\n", 413},  // 2^64
             Case{"Content-Length: 18446744073709551615\r\n", 413},
             Case{"Content-Length: 9223372036854775808\r\n", 413},  // 2^63
             Case{"Content-Length: 2000000\r\n", 413},
             Case{"Content-Length: -1\r\n", 400},
             Case{"Content-Length: 12abc\r\n", 400},
             Case{"Content-Length: 5\r\nContent-Length: 7\r\n", 400},
             Case{"Transfer-Encoding: chunked\r\n", 411},
             Case{"", 411},
         }) {
        RawConnection connection(server.Port());
        ASSERT_TRUE(connection.Send(line + head + "\r\n"));
        auto reply = connection.Read(10s);
        EXPECT_EQ(reply.Status(), status) << head;
        auto error = Json::parse(reply.Body(), nullptr, false);
        EXPECT_EQ(error.value("status", 0), status) << head << reply.bytes;
        EXPECT_FALSE(error.value("error", "").empty()) << head;
        // The client may still send the body it announced, and on a connection left open those
        // bytes could be read as the next request.
        EXPECT_TRUE(reply.closed) << head;
    }
    // A PUT without a length is refused the same way.
    RawConnection put(server.Port());
    ASSERT_TRUE(put.Send("PUT /api/token/create?username=x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(put.Read(10s).Status(), 411);

    ApiClient api(server.Port());
    EXPECT_FALSE(api.Guest().empty());
}

TEST_P(SlowClients, ConnectionSettingsOutOfRangeAreRefusedAtStart) {
    // std::function gives the lambdas, which differ in type, one element type. Each changes one
    // setting of a fresh config, so a refusal can be traced to that setting.
    for (auto change : std::vector<std::function<void(ServerConfig&)>>{
             [](ServerConfig& c) { c.workerThreads = 0; },
             [](ServerConfig& c) { c.keepAliveTimeout = 0s; },
             [](ServerConfig& c) { c.readTimeout = 0s; },
             [](ServerConfig& c) { c.keepAliveRequests = 0; },
         }) {
        ServerConfig config = TestConfig(nullptr);
        change(config);
        GameServer server(config);
        std::string error;
        EXPECT_FALSE(server.Start(&error));
        EXPECT_FALSE(error.empty());
    }
}

SERVER_TEST_ON_BOTH_BACKENDS(SlowClients);

}  // namespace
}  // namespace server::testing
