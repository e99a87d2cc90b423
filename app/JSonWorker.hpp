#pragma once
// JSonWorker: the session client. It logs the player in to the game server,
// holds the bearer token (Login_data) and the user record (UserInfo) for the
// whole run, refreshes the record and posts the play statistics and the
// advert credit. One lives in the persistent root; it registers itself as
// `instance` while enabled. Every other server client reads the token, the
// base addresses and the time-out from it when it builds a request.
//
// All work runs as routines on this component. A routine that fails at the
// network level hands a fresh copy of itself to ExceptionsSystem's
// ServerNotRespond, which shows the retry popup. Replacing the record through
// SetUserInfo adds 1 to UserInfoStatus, the change counter screens poll.
// Secrets never reach the log: answers are logged through ForLog.
#include <functional>
#include <string>

#include "app/Records.hpp"
#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Statics.hpp"

namespace app {

class JSonWorker : public engine::Component {
public:
    static inline JSonWorker* instance = nullptr;
    // Raise to ask for a refresh of the user record; the enabled session client listens.
    static inline engine::Event<> UpdateUserInfoAction;
    // A video credit the server refused: UpdateMoneyFromAds reads its answer for
    // nothing else, so this is how a screen can say why no coins came.
    static inline engine::Event<const Error&> AdsCreditRefused;

    static constexpr const char* kPlayerIdKey = "Player_id";
    static constexpr const char* kUserLevelKey = "UserLevel";
    static constexpr const char* kLoginFailedText =
        "Can't LogIn. Login or Password maybe is wrong.";

    std::string serverURL;
    std::string serverURLwithPort;
    static constexpr int kDefaultRequestTimeOut = 10;  // seconds
    int requestTimeOut = kDefaultRequestTimeOut;
    int serverPort = 0;
    int UserInfoStatus = 0;
    ::app::LoginAndPass LoginAndPass;

    const ::app::UserInfo& GetUserInfo() const { return userInfo_; }
    // Replaces the record and bumps UserInfoStatus.
    void SetUserInfo(::app::UserInfo record);
    // For local changes by other parts; they bump UserInfoStatus themselves.
    ::app::UserInfo& EditUserInfo() { return userInfo_; }
    const LoginResponse& Login_data() const { return loginData_; }
    void SetLogin_data(LoginResponse answer) { loginData_ = std::move(answer); }

    void TryLogin(std::string login, std::string pass);
    void TryLoginPs(std::string login, std::string pass);
    void UpdateUserInfo();
    void UpdateUserInfo(std::function<void()> callback);
    void SendGameName(std::string gameName);
    void ClearUserData();
    void AddLevelUpMoney(int money);
    void ParseServerURLWithPort();

    engine::Routine IE_RegistrationRequest();
    engine::Routine IE_LoginRequest();
    engine::Routine IE_LoginFromPSRequest();
    engine::Routine IE_GetUserInfo(std::function<void()> callback);
    engine::Routine IE_GetUserInfo_AndRunMainScreen();
    engine::Routine IE_SendGameName(std::string gameName);
    engine::Routine UpdateMoneyFromAds();
    engine::Routine Reconnecting();

    // Fresh routines of this session client, for the retry list.
    RetryRoutine RetryOf(std::string kind, std::function<engine::Routine(JSonWorker&)> make);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh() { UpdateUserInfo(); }
    void StartOwn(engine::Routine routine);
    void ReportNotResponding(RetryRoutine retry);
    void EnableInput();
    void DisableInput();
    engine::Routine WaitForCharacter();

    ::app::UserInfo userInfo_;
    LoginResponse loginData_;
    engine::RoutineHandle characterWait_;

    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        UpdateUserInfoAction.Clear();
        AdsCreditRefused.Clear();
    }};
};

}  // namespace app
