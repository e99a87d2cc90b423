/*
 * Runs the session's server calls as coroutines that send a request, wait, and sort the result
 * into network failure, refusal or usable record. A successful login stores the token first and
 * then starts IE_GetUserInfo_AndRunMainScreen, which sends that token, stores the user record and
 * loads the main screen. The login and user-info routines report an unusable answer with a factory
 * for a fresh attempt, while UpdateMoneyFromAds and Reconnecting only log a network failure.
 * IE_LoginRequest and Reconnecting read LoginAndPass when they run, so it must be filled in
 * beforehand.
 */
#include "app/JSonWorker.hpp"

#include <charconv>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/ScenesController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/EventSystem.hpp"
#include "wire/Routes.hpp"

namespace app {

using engine::Log;
using engine::PlayerPrefs;
using engine::WebRequest;

void JSonWorker::OnEnable() {
    instance = this;
    // Both subscriptions are undone in OnDisable, so a disabled worker reacts to neither event.
    UpdateUserInfoAction.Add(this, &JSonWorker::Refresh);
    AppHooks::AddLevelUpMoney.Add(this, &JSonWorker::AddLevelUpMoney);
}

void JSonWorker::OnDisable() {
    UpdateUserInfoAction.Remove(this, &JSonWorker::Refresh);
    AppHooks::AddLevelUpMoney.Remove(this, &JSonWorker::AddLevelUpMoney);
    // The comparison keeps a worker that is disabled late from clearing the registration of
    // another one that has taken its place.
    if (instance == this) instance = nullptr;
}

void JSonWorker::SetUserInfo(::app::UserInfo record) {
    userInfo_ = std::move(record);
    ++UserInfoStatus;
}

void JSonWorker::StartOwn(engine::Routine routine) {
    StartRoutine(std::move(routine));
}

// The factory holds a Ref instead of a bare this, because a retry may run after the component is
// gone; Get then gives null and an empty routine is returned. It makes a new coroutine on each
// call, since a finished one cannot be run again.
RetryRoutine JSonWorker::RetryOf(std::string kind,
                                 std::function<engine::Routine(JSonWorker&)> make) {
    engine::Ref<JSonWorker> self(this);
    return {std::move(kind), [self, make = std::move(make)]() -> engine::Routine {
                if (auto* worker = self.Get()) return make(*worker);
                return {};
            }};
}

void JSonWorker::ReportNotResponding(RetryRoutine retry) {
    // Without a message window the retry is dropped and only the log shows the failure.
    if (ExceptionsSystem::instance)
        ExceptionsSystem::instance->ServerNotRespond(std::move(retry));
    else
        Log::Error("No_Server_Connection");
}

void JSonWorker::EnableInput() {
    if (ScenesController::instance && ScenesController::instance->eventSystem)
        ScenesController::instance->eventSystem->SetEnabled(true);
}

void JSonWorker::DisableInput() {
    if (ScenesController::instance && ScenesController::instance->eventSystem)
        ScenesController::instance->eventSystem->SetEnabled(false);
}

// ---------------------------------------------------------------- operations

void JSonWorker::TryLogin(std::string /*login*/, std::string pass) {
    // The stored player id is the name used to log in, not the login argument. When none is
    // stored, the player is registered as a guest instead.
    std::string playerId = PlayerPrefs::GetString(kPlayerIdKey);
    if (playerId.empty()) {
        StartOwn(IE_RegistrationRequest());
        return;
    }
    // Input stays off until IE_LoginRequest finishes. Every exit of that routine must therefore
    // call EnableInput, or the player is left with a dead screen.
    DisableInput();
    LoginAndPass = {std::move(playerId), std::move(pass)};
    StartOwn(IE_LoginRequest());
}

void JSonWorker::TryLoginPs(std::string login, std::string pass) {
    LoginAndPass = {std::move(login), std::move(pass)};
    StartOwn(IE_LoginFromPSRequest());
}

void JSonWorker::UpdateUserInfo() {
    StartOwn(IE_GetUserInfo(nullptr));
}

void JSonWorker::UpdateUserInfo(std::function<void()> callback) {
    StartOwn(IE_GetUserInfo(std::move(callback)));
}

void JSonWorker::SendGameName(std::string gameName) {
    StartOwn(IE_SendGameName(std::move(gameName)));
}

// Going through SetUserInfo raises UserInfoStatus, so screens that poll it notice the emptied
// record. The login token is not touched.
void JSonWorker::ClearUserData() {
    SetUserInfo({});
}

void JSonWorker::AddLevelUpMoney(int money) {
    userInfo_.balance += money;
}

void JSonWorker::ParseServerURLWithPort() {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t colon = serverURLwithPort.find(':', start);
        // For the last piece colon is npos, so the count is larger than what remains and substr
        // takes everything to the end.
        pieces.push_back(serverURLwithPort.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (pieces.size() < 3) {
        Log::Warning("serverURLwithPort has no port: " + serverURLwithPort);
        return;
    }
    std::string host = pieces[1];
    size_t first = host.find_first_not_of('/');
    size_t last = host.find_last_not_of('/');
    // Strips slashes from both ends only. A host piece that is empty or all slashes gives an empty
    // serverURL.
    serverURL = first == std::string::npos ? std::string() : host.substr(first, last - first + 1);
    const std::string& portText = pieces[2];
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check demands that the whole piece is a number: "8080/x" parses as 8080 but stops at
    // the slash, so it is rejected and serverPort keeps its old value. serverURL has already been
    // updated by then.
    if (ec == std::errc() && end == portText.data() + portText.size())
        serverPort = port;
    else
        Log::Warning("serverURLwithPort has an unreadable port: " + portText);
}

// ---------------------------------------------------------------- routines

engine::Routine JSonWorker::IE_RegistrationRequest() {
    auto request = ServerRequest::Awaited(
        WebRequest::PostForm(ServerRequest::Url(wire::kTokenGuest), "asfas"));
    co_await request.Send();
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(RetryOf("IE_RegistrationRequest",
                                    [](JSonWorker& w) { return w.IE_RegistrationRequest(); }));
        co_return;
    }
    Log::Info(ForLog(request.Text()));
    auto answer = ReadLoginAnswer(request.Text());
    // A refusal is a real answer from the server, so the player gets a message and no retry is
    // queued.
    if (answer.refusal) {
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ShowMessage(kLoginFailedText, true,
                                                    ExceptionsSystem::ExceptionType::None);
        co_return;
    }
    if (!answer.record || answer.record->access_token.empty()) {
        // Neither a refusal nor a token: the server did not answer properly.
        ReportNotResponding(RetryOf("IE_RegistrationRequest",
                                    [](JSonWorker& w) { return w.IE_RegistrationRequest(); }));
        co_return;
    }
    // The token has to be stored before the next routine starts, because that routine builds its
    // Authorization header from it.
    SetLogin_data(std::move(*answer.record));
    StartOwn(IE_GetUserInfo_AndRunMainScreen());
}

engine::Routine JSonWorker::IE_LoginRequest() {
    auto request = ServerRequest::Awaited(WebRequest::Put(
        ServerRequest::Url(wire::kTokenCreateByName + ServerRequest::Query(LoginAndPass.name)),
        "user2"));
    co_await request.Send();
    // Built ahead of the checks because two branches use it: a network failure, and an answer with
    // neither refusal nor token. A retried run reads LoginAndPass again, so it uses the name held
    // at that moment.
    auto retry = RetryOf("IE_LoginRequest", [](JSonWorker& w) { return w.IE_LoginRequest(); });
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(std::move(retry));
        EnableInput();
        co_return;
    }
    Log::Info(ForLog(request.Text()));
    auto answer = ReadLoginAnswer(request.Text());
    if (answer.refusal) {
        if (ExceptionsSystem::instance)
            ExceptionsSystem::instance->ShowMessage(kLoginFailedText, true,
                                                    ExceptionsSystem::ExceptionType::None);
    } else if (answer.record && !answer.record->access_token.empty()) {
        SetLogin_data(std::move(*answer.record));
        StartOwn(IE_GetUserInfo_AndRunMainScreen());
    } else {
        ReportNotResponding(std::move(retry));
    }
    EnableInput();
}

engine::Routine JSonWorker::IE_LoginFromPSRequest() {
    UserToken body{LoginAndPass.name, PlayerPrefs::GetString(kPlayerIdKey)};
    std::string text = WriteUserToken(body);
    Log::Info(ForLog(text));
    auto post = std::make_shared<PolledPost>(ServerRequest::Url(wire::kTokenCreate), text);
    co_await PolledPost::Run(post);
    if (post->outcome() == PolledPost::Outcome::TimedOut) {
        ReportNotResponding(RetryOf("IE_LoginFromPSRequest",
                                    [](JSonWorker& w) { return w.IE_LoginFromPSRequest(); }));
        co_return;
    }
    // Unlike a time-out, a failed post is not offered for retry. It falls back to TryLogin with
    // the stored id, which registers a guest if there is no id.
    if (post->outcome() == PolledPost::Outcome::Failed) {
        Log::Error(post->error());
        TryLogin(PlayerPrefs::GetString(kPlayerIdKey), "");
        co_return;
    }
    Log::Info(ForLog(post->text()));
    auto answer = ReadLoginResponse(post->text());
    bool hasToken = answer && !answer->access_token.empty();
    if (hasToken) SetLogin_data(std::move(*answer));
    // The token is already stored at this point. The wait puts at least a frame between this
    // answer and the next request, which matters when a missing token makes the routine start
    // itself again.
    co_await engine::NextFrame{};
    if (!hasToken)
        StartOwn(IE_LoginFromPSRequest());
    else
        StartOwn(IE_GetUserInfo_AndRunMainScreen());
}

engine::Routine JSonWorker::IE_GetUserInfo_AndRunMainScreen() {
    auto request = ServerRequest::Awaited(WebRequest::Get(ServerRequest::Url(wire::kUsersInfo)),
                                          {{"Authorization", ServerRequest::Authorization()}});
    co_await request.Send();
    auto retry = RetryOf("IE_GetUserInfo_AndRunMainScreen",
                         [](JSonWorker& w) { return w.IE_GetUserInfo_AndRunMainScreen(); });
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(std::move(retry));
        co_return;
    }
    Log::Info(ForLog(request.Text()));
    auto answer = ReadUserInfoAnswer(request.Text());
    // An answer without a readable record is handled like a silent server, and the record held so
    // far stays in place.
    if (!answer.record) {
        ReportNotResponding(std::move(retry));
        co_return;
    }
    SetUserInfo(std::move(*answer.record));
    co_await engine::NextFrame{};

    // An answer without a login id must not wipe the stored account.
    if (!userInfo_.username.empty()) {
        PlayerPrefs::SetString(kPlayerIdKey, userInfo_.username);
        PlayerPrefs::Save();
    }
    // A record without a name does not open the main screen; the record is requested again until a
    // name arrives. The login id was saved above, so it survives these repeats.
    if (userInfo_.name.empty()) {
        StartOwn(IE_GetUserInfo_AndRunMainScreen());
        co_return;
    }
    if (ScenesController::instance) ScenesController::instance->LoadScene("MainScreen");
    AppHooks::SetFat(userInfo_.caloriesBalance / 100);
    // Posing the character waits for the main screen in a routine of its own, so a
    // retry run that started this one is not held up by it.
    characterWait_.Stop();
    // The earlier wait was stopped just before, so at most one of these polls runs even when this
    // routine is repeated.
    characterWait_ = StartRoutine(WaitForCharacter());
}

// Tries at once and then once per frame until the hook reports success. There is no time limit, so
// it otherwise ends only by being stopped.
engine::Routine JSonWorker::WaitForCharacter() {
    while (!AppHooks::SetFatImmediately()) co_await engine::NextFrame{};
}

engine::Routine JSonWorker::IE_GetUserInfo(std::function<void()> callback) {
    auto request = ServerRequest::Awaited(WebRequest::Get(ServerRequest::Url(wire::kUsersInfo)),
                                          {{"Authorization", ServerRequest::Authorization()}});
    co_await request.Send();
    // The callback is captured so that a retried request still calls it. After a network failure
    // this run returns without calling it.
    auto retry =
        RetryOf("IE_GetUserInfo", [callback](JSonWorker& w) { return w.IE_GetUserInfo(callback); });
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(std::move(retry));
        co_return;
    }
    Log::Info(ForLog(request.Text()));
    auto answer = ReadUserInfoAnswer(request.Text());
    if (answer.record)
        SetUserInfo(std::move(*answer.record));
    else
        ReportNotResponding(std::move(retry));
    // Fills in the stored level only while it is still 0. With 0 stored and level 5 in the record,
    // 5 is saved; with 3 stored, it stays 3.
    if (PlayerPrefs::GetInt(kUserLevelKey) == 0 && userInfo_.level != 0) {
        PlayerPrefs::SetInt(kUserLevelKey, userInfo_.level);
        PlayerPrefs::Save();
    }
    if (callback) callback();
}

engine::Routine JSonWorker::IE_SendGameName(std::string gameName) {
    auto request = ServerRequest::Awaited(
        WebRequest::Put(
            ServerRequest::Url(wire::kStatisticsUpdateByName + ServerRequest::Query(gameName)),
            "1"),
        {{"Authorization", ServerRequest::StatisticsAuthorization()}});
    co_await request.Send();
    if (ServerRequest::IsNetworkError(request)) {
        // The name is captured by value, because this coroutine and its parameter are gone by the
        // time a retry runs.
        ReportNotResponding(RetryOf(
            "IE_SendGameName", [gameName](JSonWorker& w) { return w.IE_SendGameName(gameName); }));
        co_return;
    }
    // A refused statistic is only logged; the player sees no message and nothing is queued.
    if (auto refusal = ReadRefusal(request.Text()))
        Log::Error("Can't Send Game Name: " + std::to_string(refusal->status) + " " +
                   refusal->message);
    else
        Log::Info(ForLog(request.Text()));
}

engine::Routine JSonWorker::UpdateMoneyFromAds() {
    auto request = ServerRequest::Awaited(
        WebRequest::Put(ServerRequest::Url(wire::kTrainingBalanceUpdate), "1"),
        {{"Authorization", ServerRequest::Authorization()}, {"Content-Type", "application/json"}});
    co_await request.Send();
    if (ServerRequest::IsNetworkError(request)) {
        Log::Error("Error");
        co_return;
    }
    Log::Info("done");
    // Listeners hear of the refusal before the refresh starts. The refresh follows in either case,
    // because the balance is never changed locally here and comes only with the server's record.
    if (auto refusal = ReadRefusal(request.Text())) AdsCreditRefused.Invoke(*refusal);
    UpdateUserInfo();
}

// Gets a new token for the name of the last login without involving the player: failures go to the
// log, with no popup and no retry.
engine::Routine JSonWorker::Reconnecting() {
    auto request = ServerRequest::Awaited(WebRequest::Put(
        ServerRequest::Url(wire::kTokenCreateByName + ServerRequest::Query(LoginAndPass.name)),
        "asdfg"));
    co_await request.Send();
    if (ServerRequest::IsNetworkError(request)) {
        Log::Error("Error");
        co_return;
    }
    Log::Info(ForLog(request.Text()));
    auto answer = ReadLoginAnswer(request.Text());
    // An answer without a token keeps the session's token: replacing it would end the session.
    if (!answer.record || answer.record->access_token.empty()) {
        Log::Error("Error");
        co_return;
    }
    SetLogin_data(std::move(*answer.record));
    // The outer test asks whether the hook returned a value, the inner one what it is. True
    // restarts the slot spin, false reloads the user record and main screen, and no value does
    // neither. The new token is stored first, so the reload already sends it.
    if (auto rollIn = AppHooks::SlotMachineRollIn()) {
        if (*rollIn)
            AppHooks::RestartSlotSpin();
        else
            StartOwn(IE_GetUserInfo_AndRunMainScreen());
    }
}

}  // namespace app
