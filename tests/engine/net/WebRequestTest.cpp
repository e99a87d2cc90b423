/*
 * Drives WebRequest against a local HTTP fixture server, in both ways it can be used: awaited
 * inside a routine, or started and polled with IsDone. Neither moves forward by itself, so the
 * tests step the Loop until the request is done or a bound is reached. They then compare what the
 * request reports with what the server recorded. InFlight counts the open requests and shows
 * whether finished, timed-out and abandoned ones have been let go.
 */
#include "engine/net/WebRequest.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/Loop.hpp"

using engine::Routine;
using engine::WebRequest;
using engine::WebResult;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using engine::testing::LogCapture;
using engine::testing::Loop;

namespace {

// What Await leaves behind for the test, since its request is gone once the routine ends. It must
// outlive the routine, which writes to it through a pointer.
struct Outcome {
    bool done = false;
    WebResult result = WebResult::InProgress;
    long code = 0;
    std::string text;
    std::string error;
};

// The awaited form, as a game routine writes it.
Routine Await(std::string method, std::string url, std::string body, int timeout, Outcome* out) {
    WebRequest request(method, url);
    request.SetRequestHeader("Authorization", "bearer token-1");
    if (!body.empty()) {
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetBody(body);
    }
    request.timeout = timeout;
    co_await request.Send();
    // Reached only when the routine is resumed after Send, so done also tells whether a stopped
    // routine ran on.
    out->done = true;
    out->result = request.Result();
    out->code = request.ResponseCode();
    out->text = request.Text();
    out->error = request.Error();
}

// Returns a loopback port that was free a moment ago: the system picks it for the bind, and
// closing the socket leaves nobody listening there.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    // The loop goes first on destruction, so requests in flight are dropped
    // before the server stops.
    FixtureServer server;
    Loop loop;
    std::string Url(const std::string& path) { return server.BaseUrl() + path; }
};

}  // namespace

TEST_F(WebRequestTest, AwaitedGetSendsHeadersAndEncodedQuery) {
    server.Route("GET", "/api/users/info", Answer{.body = R"({"name":"Ann"})"});
    Outcome out;
    // Unencoded, this name would break up the query at its & and =. The server must see one
    // username parameter and no x.
    std::string name = "Ann & Bob?x=1";
    engine::StartRoutine(
        Await("GET", Url("/api/users/info?username=" + engine::net::UrlEncode(name)), "", 5, &out));
    // StartRoutine comes back when the routine first suspends; the answer can only arrive once the
    // loop runs.
    EXPECT_FALSE(out.done);
    ASSERT_TRUE(loop.RunUntil([&] { return out.done; }, 200));
    EXPECT_EQ(out.result, WebResult::Success);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.text, R"({"name":"Ann"})");
    EXPECT_EQ(out.error, "");

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/users/info");
    EXPECT_EQ(requests[0].query, "username=Ann%20%26%20Bob%3Fx%3D1");
    EXPECT_EQ(requests[0].Param("username"), name);
    EXPECT_FALSE(requests[0].Param("x"));
    EXPECT_EQ(requests[0].Header("Authorization"), "bearer token-1");
}

TEST_F(WebRequestTest, AwaitedPutAndPostCarryTheirBodiesAsSent) {
    server.Route("PUT", "/api/token/create", Answer{.body = "{}"});
    server.Route("POST", "/api/slot/spin", Answer{.body = "{}"});
    Outcome put, post;
    engine::StartRoutine(Await("PUT", Url("/api/token/create"), "user2", 5, &put));
    engine::StartRoutine(Await("POST", Url("/api/slot/spin"), R"({"bet":10})", 5, &post));
    ASSERT_TRUE(loop.RunUntil([&] { return put.done && post.done; }, 200));
    EXPECT_EQ(put.result, WebResult::Success);
    EXPECT_EQ(post.result, WebResult::Success);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both requests are open at once and may arrive in either order, so each is recognised by its
    // method and not by its position.
    for (auto& r : requests) {
        EXPECT_EQ(r.Header("Content-Type"), "application/json") << r.method;
        // An Expect header would ask the server for a go-ahead before the body is sent.
        EXPECT_FALSE(r.Header("Expect")) << r.method;
        EXPECT_EQ(r.body, r.method == "PUT" ? "user2" : R"({"bet":10})");
    }
}

TEST_F(WebRequestTest, ErrorStatusIsStillReadAsABodyInTheAwaitedForm) {
    server.Route("GET", "/api/users/info",
                 Answer{.status = 401, .body = R"({"error":"unauthorized","status":401})"});
    Outcome out;
    engine::StartRoutine(Await("GET", Url("/api/users/info"), "", 5, &out));
    ASSERT_TRUE(loop.RunUntil([&] { return out.done; }, 200));
    // A 401 counts as a failure, yet the code and the body stay readable, so a caller can still
    // use the server's JSON. The error text is the status line.
    EXPECT_EQ(out.result, WebResult::ProtocolError);
    EXPECT_EQ(out.code, 401);
    EXPECT_EQ(out.text, R"({"error":"unauthorized","status":401})");
    EXPECT_EQ(out.error, "HTTP/1.1 401 Unauthorized");
}

TEST_F(WebRequestTest, PolledPostCompletesOverFramesWithHeadersAndBody) {
    server.Route("POST", "/api/token/create",
                 Answer{.body = R"({"access_token":"t"})",
                        .delaySeconds = 0.05,
                        .headers = {{"X-Trace", "abc"}}});
    auto request = WebRequest::Post(Url("/api/token/create"), R"({"playToken":"p"})");
    request.SetRequestHeader("Content-Type", "application/json");
    request.SetRequestHeader("content-type", "application/json; charset=utf-8");  // replaces
    request.timeout = 10;
    request.Start();
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Result(), WebResult::InProgress);
    EXPECT_EQ(engine::net::InFlight(), 1u);

    int frames = 0;
    // The frame bound ends the loop if the request never completes; the assertion after it then
    // reports the failure.
    while (!request.IsDone() && frames < 500) {
        loop.Step();
        ++frames;
    }
    ASSERT_TRUE(request.IsDone());
    EXPECT_GT(frames, 1);
    EXPECT_EQ(engine::net::InFlight(), 0u);
    EXPECT_EQ(request.Result(), WebResult::Success);
    EXPECT_EQ(request.Text(), R"({"access_token":"t"})");
    // Response headers are found whatever their letter case: the server sent X-Trace.
    EXPECT_EQ(request.GetResponseHeader("x-trace"), "abc");
    // The answer above names no content type, so this is the fixture server's default.
    EXPECT_EQ(request.GetResponseHeader("Content-Type"), "application/json");
    EXPECT_FALSE(request.GetResponseHeader("X-Missing"));

    auto recorded = server.Requests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].body, R"({"playToken":"p"})");
    EXPECT_EQ(recorded[0].Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(WebRequestTest, FormPostsAreUrlEncoded) {
    auto fields =
        WebRequest::PostForm(Url("/form"), engine::net::FormFields{{"a b", "1&2"}, {"c", ""}});
    auto text = WebRequest::PostForm(Url("/form"), std::string_view("asfas ü"));
    fields.Start();
    text.Start();
    ASSERT_TRUE(loop.RunUntil([&] { return fields.IsDone() && text.IsDone(); }, 200));
    // No route is needed, because the server records a request even when it answers 404, and only
    // what was sent matters here.
    EXPECT_EQ(fields.Result(), WebResult::ProtocolError);  // unrouted: 404
    EXPECT_EQ(fields.ResponseCode(), 404);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (auto& r : requests) {
        EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
        // Either body may come first. The field pairs keep their = and & as separators and an
        // empty value still writes "c=", while the text form is encoded as one piece without a
        // name.
        EXPECT_TRUE(r.body == "a%20b=1%262&c=" || r.body == "asfas%20%C3%BC") << r.body;
    }
}

TEST_F(WebRequestTest, ByteBodiesTravelUnchanged) {
    // The explicit length keeps the leading NUL; the other bytes would show a text conversion or a
    // changed line break.
    const std::string bytes("\x00\x01\xff\r\nend", 8);
    // The handler compares the upload, so status 200 proves the way out, and the echoed bytes
    // checked below prove the way back.
    server.Route("PUT", "/bytes", [bytes](const engine::testing::RecordedRequest& r) {
        return Answer{.status = r.body == bytes ? 200 : 400,
                      .body = bytes,
                      .contentType = "application/octet-stream"};
    });
    WebRequest request("PUT", Url("/bytes"));
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    request.SetBody(data);
    request.Start();
    ASSERT_TRUE(loop.RunUntil([&] { return request.IsDone(); }, 200));
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Data(), data);
    // The test sets no content type, so this one comes with SetBody for a byte vector.
    EXPECT_EQ(server.Requests().at(0).Header("Content-Type"), "application/octet-stream");
}

TEST_F(WebRequestTest, ConnectionRefusedIsAConnectionError) {
    Outcome out;
    engine::StartRoutine(
        Await("GET", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "", 5, &out));
    ASSERT_TRUE(loop.RunUntil([&] { return out.done; }, 200));
    EXPECT_EQ(out.result, WebResult::ConnectionError);
    EXPECT_NE(out.error.find("Failed to connect"), std::string::npos) << out.error;
    // No response arrived, so there is no status code and no text.
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, "");
}

TEST_F(WebRequestTest, NeverAnsweredRequestTimesOutOnTheEngineClock) {
    server.Route("GET", "/api/users/info", Answer{.neverAnswer = true});
    Outcome out;
    engine::StartRoutine(Await("GET", Url("/api/users/info"), "", 2, &out));
    // Waiting until the server has the request makes sure that it is the answer that is missing
    // and not the connection.
    ASSERT_TRUE(loop.RunUntil([&] { return server.RequestCount() >= 1; }, 200));
    // With a timeout of 2, the request must still be open after 1.5 and must have ended after
    // another 1.0, which makes 2.5 in all.
    loop.RunFor(1.5, 0.5);
    EXPECT_FALSE(out.done);
    loop.RunFor(1.0, 0.5);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.result, WebResult::Timeout);
    EXPECT_EQ(out.error, "Request timeout");
    EXPECT_EQ(engine::net::InFlight(), 0u);
}

TEST_F(WebRequestTest, UnreachableNetworkFailsAtOnceWithoutTraffic) {
    engine::net::Reachability::SetOverride(false);
    auto request = WebRequest::Get(Url("/api/users/info"));
    request.Start();
    // Start itself settles the request, with no loop step in between. The awaited form below gets
    // one step to finish, and the server's count of zero shows that neither sent anything.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), WebResult::Unreachable);
    EXPECT_FALSE(request.Error().empty());

    Outcome out;
    engine::StartRoutine(Await("GET", Url("/api/users/info"), "", 5, &out));
    loop.Step();
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.result, WebResult::Unreachable);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebRequestTest, AbandonedRequestsAreCleanedUp) {
    server.Route("GET", "/slow", Answer{.neverAnswer = true});
    {
        auto request = WebRequest::Get(Url("/slow"));
        request.Start();
        ASSERT_TRUE(loop.RunUntil([&] { return server.RequestCount() >= 1; }, 200));
        // One more step while the server stays silent shows that the request is still open before
        // it is abandoned.
        loop.Step();
        EXPECT_EQ(engine::net::InFlight(), 1u);
    }
    // The request was local to the block, so its destructor alone must end the transfer.
    EXPECT_EQ(engine::net::InFlight(), 0u);

    // A routine stopped while it awaits drops its request with it.
    Outcome out;
    auto handle = engine::StartRoutine(Await("GET", Url("/slow"), "", 0, &out));
    // The server's count includes the abandoned request, so the second one brings it to 2.
    ASSERT_TRUE(loop.RunUntil([&] { return server.RequestCount() >= 2; }, 200));
    loop.Step();
    EXPECT_EQ(engine::net::InFlight(), 1u);
    // Stopping destroys the suspended routine and with it the request it holds. The loop then runs
    // a little longer to show that nothing resumes it: done stays false.
    handle.Stop();
    EXPECT_EQ(engine::net::InFlight(), 0u);
    loop.RunFor(0.1);
    EXPECT_FALSE(out.done);
}

TEST_F(WebRequestTest, HeadersThatCouldSplitTheRequestAreRefused) {
    LogCapture log;
    auto request = WebRequest::Get(Url("/h"));
    // Sent as given, the CR LF would end this header and begin another. The whole header is
    // refused, not shortened to its first part, so the server must see neither X-Name nor
    // X-Injected.
    request.SetRequestHeader("X-Name", "a\r\nX-Injected: 1");
    request.SetRequestHeader("Bad Name", "v");
    request.SetRequestHeader("X-Fine", "ok");
    // The refusal is logged when the header is set, before Start, and the request still goes out
    // with the headers that were accepted.
    EXPECT_EQ(log.Count("refused header", engine::LogLevel::Warning), 2);
    request.Start();
    ASSERT_TRUE(loop.RunUntil([&] { return request.IsDone(); }, 200));
    auto recorded = server.Requests().at(0);
    EXPECT_FALSE(recorded.Header("X-Injected"));
    EXPECT_FALSE(recorded.Header("X-Name"));
    EXPECT_EQ(recorded.Header("X-Fine"), "ok");
}

TEST_F(WebRequestTest, OnlyHttpIsSpoken) {
    auto request = WebRequest::Get("file:///etc/passwd");
    request.Start();
    ASSERT_TRUE(loop.RunUntil([&] { return request.IsDone(); }, 20));
    // A file URL ends as a connection error with no text, so the local file's content never
    // reaches the caller.
    EXPECT_EQ(request.Result(), WebResult::ConnectionError);
    EXPECT_EQ(request.Text(), "");
}

TEST(FixtureServer, StopsPromptlyWithARequestLeftUnanswered) {
    // The clock starts outside the block so that the destructors of request, loop and server are
    // timed as well as the call to Stop.
    auto started = std::chrono::steady_clock::now();
    {
        FixtureServer server;
        server.Route("GET", "/hang", Answer{.neverAnswer = true});
        Loop loop;
        auto request = WebRequest::Get(server.BaseUrl() + "/hang");
        request.Start();
        ASSERT_TRUE(loop.RunUntil([&] { return server.RequestCount() >= 1; }, 200));
        loop.Step();
        server.Stop();  // while the request is still open
        // The result is ignored on purpose: how the request ends does not matter here, only that
        // the time stays under two seconds.
        loop.RunUntil([&] { return request.IsDone(); }, 50);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}
