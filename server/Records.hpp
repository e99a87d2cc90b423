#pragma once
// The game server's side of the wire records (wire/): the answers it writes
// and the request bodies it reads. Answers write every key in the record's
// order, because clients read them so. Readers of request bodies are strict:
// a body that is not a JSON object, or a key of the wrong type or null, is no
// record; a missing key stays at its default; unknown keys are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/Roulette.hpp"
#include "wire/Session.hpp"

namespace server {

using app::Error;
using app::GameVisits;
using app::LoginResponse;
using app::UserInfo;
using app::UserScoreInfo;
using app::UserToken;
using Query = app::ScoreQuery;
using RouletteBet = ::Roulette::Bet;
using RouletteUserInfo = ::Roulette::RouletteUserInfo;
using RequestRouletteBody = ::RequestRouletteBody;
using RouletteSpinResponse = ::SpinResponse;

std::string ToJson(const UserInfo& record);
std::string ToJson(const std::vector<UserScoreInfo>& rows);
std::string ToJson(const Error& record);
std::string ToJson(const LoginResponse& record);
std::string ToJson(const GameVisits& record);
std::string ToJson(const RouletteSpinResponse& record);

std::optional<UserToken> ReadUserToken(std::string_view body);
std::optional<Query> ReadQuery(std::string_view body);
// Nothing, with what is wrong in `problem`, when a key has the wrong shape.
std::optional<RequestRouletteBody> ReadRouletteBody(std::string_view body,
                                                    std::string* problem = nullptr);

}  // namespace server
