// Hostile requests to every endpoint: broken, mistyped and oversized bodies,
// odd numbers and strings in every field, bad tokens, hostile query values and
// wrong methods. Each answer is a 4xx Error record (or the endpoint's own
// refusal-as-200 form), never a 5xx, a hang or a dropped connection, and no
// account changes.
#include <map>
#include <set>
#include <thread>

#include "tests/server/ServerTestSupport.hpp"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// One row per method and path. The tests choose rows by these fields: an empty body skips the
// spoiling, and authenticated = false skips the token checks.
struct Endpoint {
    std::string method;
    std::string path;  // with its query, when it reads one
    bool authenticated = true;
    std::string body;             // a well-formed body, for endpoints that read one; "" otherwise
    bool refusesWith200 = false;  // documented: a refusal is HTTP 200 with an Error record
};

// Every route of server/*Api.cpp. The body-reading ones get a well-formed body whose
// fields the table below spoils one at a time.
const std::vector<Endpoint>& Endpoints() {
    // Kept by hand. A new route needs a row here, or no test below reaches it; and if its path is
    // already listed, WrongMethodsAreRefused would expect 405 from the new method.
    static const std::vector<Endpoint> endpoints = {
        {"POST", "/api/token/guest", false, ""},
        {"PUT", "/api/token/create?username=nobody", false, ""},
        {"POST", "/api/token/create", false, R"({"playToken":"p","username":"u"})"},
        {"GET", "/api/users/info", true, ""},
        {"PUT", "/api/statistics/update?name=slots", true, ""},
        {"PUT", "/api/training/balance/update", true, ""},
        {"POST", "/api/users/score", false,
         R"({"query":"balance"})"},  // public; a token adds the caller
        {"POST", "/api/roulette/spin", true, R"({"bets":[{"numbers":[17],"bet":1}]})"},
        {"POST", "/api/slot/spin", true, R"({"bet":5})"},
        {"GET", "/api/items/info", true, ""},
        {"PUT", "/api/bonus", true, "", true},
        {"POST", "/api/bonus", true, R"({"calories":10})"},
        {"POST", "/api/daily/spin", true, "", true},
        {"GET", "/api/daily/time", true, ""},
        {"GET", "/api/daily/bonus", true, ""},
        {"PUT", "/api/daily/bonus", true, R"({"awardDay":2})"},
        {"GET", "/api/training/equipments", true, ""},
        {"GET", "/api/training/user/equipments", true, ""},
        {"POST", "/api/training/equipment/buy", true, R"({"equipment":"none"})"},
        {"PUT", "/api/training/start", true, R"({"equipment":"none"})", true},
        {"GET", "/api/training/time", true, "", true},
        {"PUT", "/api/training/finish", true, "", true},
    };
    return endpoints;
}

// Values put in place of each field of a well-formed body in turn.
std::vector<Json> HostileValues() {
    // The integers lie one past a limit: 2147483648 for int, the next two for int64_t at either
    // end, and 18446744073709551616 for uint64_t. The string with a zero byte needs its length
    // given, or it would end after the a. The longest string is 60 KiB, so that with its body it
    // stays under the 64 KiB limit and reaches the field checks. Values must be valid UTF-8, since
    // dump throws on anything else.
    return {nullptr,
            true,
            "",
            "5",
            -1,
            Json::parse("2147483648"),
            Json::parse("9223372036854775808"),
            Json::parse("-9223372036854775809"),
            Json::parse("18446744073709551616"),
            1e308,
            -1e308,
            5.5,
            Json::array(),
            Json::object(),
            "\"'\\",
            "%00",
            std::string("a\0b", 3),
            "'; DROP TABLE accounts; --",
            "1 OR 1=1",
            std::string(60 * 1024, 'n')};
}

// The well-formed body with one field spoiled or removed, for every field and value.
std::vector<std::string> SpoiledBodies(const std::string& body) {
    std::vector<std::string> bodies;
    Json valid = Json::parse(body);
    // For the roulette body the leaves are /bets/0/bet and /bets/0/numbers/0. Cutting at the last
    // slash adds /bets/0/numbers, /bets/0 and /bets, and stops before the root. Both leaves share
    // containers, which the set keeps once, so five pointers remain.
    Json flat = valid.flatten();  // leaf pointers
    std::set<std::string> pointers;
    for (auto& [pointer, value] : flat.items()) {
        // The leaf and every container above it, e.g. /bets/0/numbers/0, /bets/0/numbers, ...
        for (std::string p = pointer; !p.empty(); p = p.substr(0, p.rfind('/'))) pointers.insert(p);
    }
    for (const std::string& pointer : pointers) {
        for (const Json& value : HostileValues()) {
            // A fresh copy each time, so that exactly one place is wrong and nothing else can
            // explain the refusal.
            Json spoiled = valid;
            spoiled[Json::json_pointer(pointer)] = value;
            bodies.push_back(spoiled.dump());
        }
        Json without = valid;
        Json::json_pointer at(pointer);
        // Removal goes through the parent: a field is erased by its key, an array element by its
        // index. /bets/0 thus leaves an empty bets array, while /bets leaves an empty object.
        Json& parent = without[at.parent_pointer()];
        if (parent.is_object()) parent.erase(at.back());
        if (parent.is_array()) parent.erase(size_t(std::stoul(at.back())));
        bodies.push_back(without.dump());
    }
    // Every third prefix: {"bet":5} is cut after 1, 4 and 7 characters. The closing brace comes
    // last, so no prefix is valid JSON.
    for (size_t cut = 1; cut < body.size(); cut += 3) bodies.push_back(body.substr(0, cut));
    for (std::string text : {"", " ", "{", "}", "[", "nul", "null", "[]", "\"x\"", "0", "{}{}",
                             "{\"a\":1,}", "\xff\xfe"}) {
        bodies.push_back(text);
    }
    // Valid JSON followed by one stray character must not pass as the valid part.
    bodies.push_back(body + "x");
    // Nested 30000 deep, which would exhaust the stack of a reader that recurses without a limit.
    // At 60000 bytes it still fits the body limit, so the parser does see it.
    bodies.push_back(std::string(30000, '[') + std::string(30000, ']'));
    bodies.push_back(R"({"a":)" + std::string(20000, '{') + "}");
    return bodies;
}

class HostileRequests : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        victim_ = api_->Guest();
        other_ = api_->Guest();
        before_ = Records();
    }

    // Compares the raw answers, so a change in any field they show counts.
    std::pair<std::string, std::string> Records() {
        return {api_->Info(victim_).body, api_->Info(other_).body};
    }

    Answer Send(const std::string& method, const std::string& path, const std::string& body,
                const httplib::Headers& headers) {
        // A new client for each request, so a connection the server closed after one refusal
        // cannot spoil the next.
        httplib::Client client("127.0.0.1", server_->Port());
        // The path goes out as written. Otherwise the client would encode the percent signs and
        // %00 or %zz would never arrive as such.
        client.set_url_encode(false);
        // Turns a hang into a missing result, which leaves the status at 0 and fails the first
        // check of ExpectRefused.
        client.set_read_timeout(10s);
        auto result = method == "GET"     ? client.Get(path, headers)
                      : method == "POST"  ? client.Post(path, headers, body, "application/json")
                      : method == "PUT"   ? client.Put(path, headers, body, "application/json")
                      : method == "PATCH" ? client.Patch(path, headers, body, "application/json")
                                          : client.Delete(path, headers, body, "application/json");
        Answer answer;
        if (result) {
            answer.status = result->status;
            answer.body = result->body;
        }
        return answer;
    }

    // A 4xx Error record, or the endpoint's documented 200 refusal; and nothing changed.
    void ExpectRefused(const Endpoint& endpoint, const Answer& answer, const std::string& what) {
        // Shortened because a spoiled body can be 60 KiB long.
        std::string where = endpoint.method + " " + endpoint.path + " with " + what.substr(0, 120);
        ASSERT_NE(answer.status, 0) << where << ": no answer";
        Json error = answer.json();
        bool isError = error.is_object() && error.contains("error") && error["error"].is_string() &&
                       error.contains("status");
        // A 200 passes only for an endpoint marked for it and only with an Error record, so a
        // request that actually succeeded fails the test in either branch.
        if (answer.status == 200 && endpoint.refusesWith200) {
            EXPECT_TRUE(isError) << where << ": " << answer.body.substr(0, 200);
        } else {
            EXPECT_GE(answer.status, 400) << where << ": " << answer.body.substr(0, 200);
            EXPECT_LT(answer.status, 500) << where << ": " << answer.body.substr(0, 200);
            EXPECT_TRUE(isError) << where << ": " << answer.body.substr(0, 200);
            // The daily claim's refusals carry 503 in the body, as its client reads them.
            if (isError) {
                EXPECT_GE(error["status"].get<int>(), 400) << where;
            }
        }
        EXPECT_EQ(Records(), before_) << where << ": an account changed";
    }

    std::string victim_;
    std::string other_;
    std::pair<std::string, std::string> before_;
};

TEST_P(HostileRequests, SpoiledBodiesAreRefusedWithoutChange) {
    for (const Endpoint& endpoint : Endpoints()) {
        if (endpoint.body.empty()) continue;
        for (const std::string& body : SpoiledBodies(endpoint.body)) {
            ExpectRefused(endpoint,
                          Send(endpoint.method, endpoint.path, body, ApiClient::Bearer(victim_)),
                          body);
        }
    }
}

TEST_P(HostileRequests, BadTokensAreRefusedEverywhere) {
    std::string forged = victim_;
    forged[forged.size() / 2] = forged[forged.size() / 2] == 'A' ? 'B' : 'A';
    const std::vector<httplib::Headers> tokens = {
        {},
        {{"Authorization", ""}},
        {{"Authorization", "Bearer"}},
        {{"Authorization", "Bearer "}},
        {{"Authorization", "Basic " + victim_}},
        {{"Authorization", "Bearer " + forged}},
        {{"Authorization", "Bearer " + std::string(43, 'A')}},
        {{"Authorization", "Bearer " + victim_ + "x"}},
        {{"Authorization", "Bearer " + victim_ + "%00"}},
        {{"Authorization", "Bearer " + victim_ + "%00junk"}},
        {{"Authorization", "Bearer " + victim_}, {"Authorization", "Bearer " + other_}},
        {{"Authorization", "Bearer ' OR '1'='1"}},
        {{"Authorization", "Bearer \"" + victim_ + "\""}},
        {{"Authorization", "Bearer " + std::string(4000, 'x')}},
        {{"Authorization", "Bearer " + std::string(100 * 1024, 'x')}},
    };
    for (const Endpoint& endpoint : Endpoints()) {
        if (!endpoint.authenticated) continue;
        for (const auto& headers : tokens) {
            std::string value = headers.empty() ? "(none)" : headers.begin()->second;
            auto answer = Send(endpoint.method, endpoint.path, endpoint.body, headers);
            ExpectRefused(endpoint, answer, "Authorization: " + value);
            // A header over httplib's 8 KiB is a malformed request; every other one a 401.
            if (value.size() < 8000) {
                EXPECT_EQ(answer.status, 401) << endpoint.path << " " << value.substr(0, 60);
            }
        }
    }
}

TEST_P(HostileRequests, ExpiredTokensAreRefusedEverywhere) {
    AdvanceClock(std::chrono::hours(24 * 31));
    before_ = {api_->Info(victim_).body, api_->Info(other_).body};
    for (const Endpoint& endpoint : Endpoints()) {
        if (!endpoint.authenticated) continue;
        auto answer =
            Send(endpoint.method, endpoint.path, endpoint.body, ApiClient::Bearer(victim_));
        ExpectRefused(endpoint, answer, "an expired token");
        EXPECT_EQ(answer.status, 401) << endpoint.path;
    }
}

TEST_P(HostileRequests, HostileQueryValuesAndDoubledKeysAreRefused) {
    std::string username = UsernameOf(victim_);
    const Endpoint login{"PUT", "/api/token/create", false, ""};
    const Endpoint visit{"PUT", "/api/statistics/update", true, ""};
    for (std::string query : std::vector<std::string>{
             "", "?", "?username", "?username=", "?username=%00", "?username=%", "?username=%zz",
             "?username=" + username + "%00", "?username=x&username=" + username,
             "?username=%27%20OR%20%271%27=%271", "?username=" + std::string(100 * 1024, 'u'),
             "?username=a%2F..%2F..%2Fetc%2Fpasswd"}) {
        ExpectRefused(login, Send("PUT", login.path + query, "user2", {}), query);
    }
    for (std::string query : std::vector<std::string>{
             "", "?name=", "?name=%00", "?name=slots%00", "?name=x&name=slots", "?name=SLOTS",
             "?name=%27;DROP%20TABLE%20accounts;--", "?name=" + std::string(100 * 1024, 'n')}) {
        ExpectRefused(visit, Send("PUT", visit.path + query, "1", ApiClient::Bearer(victim_)),
                      query);
    }
}

TEST_P(HostileRequests, WrongMethodsAreRefused) {
    std::map<std::string, std::set<std::string>> methods;
    for (const Endpoint& endpoint : Endpoints()) {
        methods[endpoint.path.substr(0, endpoint.path.find('?'))].insert(endpoint.method);
    }
    for (const auto& [path, allowed] : methods) {
        for (std::string method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
            if (allowed.count(method)) continue;
            Endpoint endpoint{method, path, true, ""};
            auto answer = Send(method, path, "{}", ApiClient::Bearer(victim_));
            ExpectRefused(endpoint, answer, "method " + method);
            EXPECT_EQ(answer.status, 405) << method << " " << path;
        }
    }
}

TEST_P(HostileRequests, OversizedBodiesSayWhichLimit) {
    for (const Endpoint& endpoint : Endpoints()) {
        if (endpoint.method == "GET") continue;
        // Over 64 KiB: read and dropped, so a client that sends it whole sees the refusal.
        auto answer = Send(endpoint.method, endpoint.path, std::string(70 * 1024, ' '),
                           ApiClient::Bearer(victim_));
        ExpectRefused(endpoint, answer, "a 70 KiB body");
        EXPECT_EQ(answer.status, 413) << endpoint.path;
        EXPECT_NE(answer.json().value("error_descrition", "").find("64 KiB"), std::string::npos);

        // A megabyte and more is refused from its length, before the body is read.
        for (const char* length : {"1048577", "10000000000"}) {
            RawConnection connection(server_->Port());
            connection.Send(endpoint.method + " " + endpoint.path +
                            " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + victim_ +
                            "\r\nContent-Length: " + length + "\r\n\r\n" + std::string(4096, '{'));
            auto reply = connection.Read(10s);
            EXPECT_EQ(reply.Status(), 413) << endpoint.path << " " << length;
            EXPECT_NE(reply.Body().find("64 KiB"), std::string::npos) << endpoint.path;
            EXPECT_TRUE(reply.closed) << endpoint.path;
        }
    }
    // A query longer than the request line may be.
    auto answer =
        Send("PUT", "/api/token/create?username=" + std::string(100 * 1024, 'u'), "1", {});
    EXPECT_EQ(answer.status, 414);
    EXPECT_NE(answer.json().value("error_descrition", "").find("8 KiB"), std::string::npos);
    EXPECT_EQ(Records(), before_);
}

SERVER_TEST_ON_BOTH_BACKENDS(HostileRequests);

}  // namespace
}  // namespace server::testing
