// The server's readers of request bodies and query text, each given the same
// bytes: none may crash or read past its input, whatever arrives.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/Bonus.hpp"
#include "server/Daily.hpp"
#include "server/Gym.hpp"
#include "server/Http.hpp"
#include "server/Records.hpp"
#include "server/Slots.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    (void)server::ReadUserToken(text);
    (void)server::ReadQuery(text);
    (void)server::ReadRouletteBody(text, &problem);
    (void)server::ReadEquipmentName(text);
    (void)server::Slots::ReadBet(text, &problem);
    (void)server::Bonus::ReadClaim(text, &problem);
    (void)server::Daily::ReadClaim(text, &problem);

    httplib::Request request;
    request.target = "/api/x?" + std::string(text);
    (void)server::http::QueryValue(request, "username");
    (void)server::http::PercentDecode(text);
    request.headers.emplace("Authorization", std::string(text));
    request.headers.emplace("Content-Length", std::string(text));
    request.method = "POST";
    (void)server::http::BearerToken(request);
    (void)server::http::BodyRefusal(request, 1024 * 1024);
    return 0;
}
