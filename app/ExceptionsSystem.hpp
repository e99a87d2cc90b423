#pragma once
// ExceptionsSystem: the one message window of the app. Every failure the
// player must see (no network, server silent, not enough coins, calorie
// maximum, training not finished, a server text) is shown here, with a picture
// per kind of message and one or two buttons.
//
// It keeps the retry list: failed request routines handed over by the server
// clients, at most one per kind of request (a newer one replaces the older, and
// goes to the end). The Retry button of a retry message runs the list once,
// one routine after another; a retry that fails again puts a fresh routine on
// the list and opens a new message. A new message replaces the content of an
// open one; any button closes the window.
//
// It lives in the persistent root: when enabled it registers itself as
// `instance` and moves its root object to the persistent scene. When it starts
// it checks the network once and shows the no-internet message when offline.
// All the objects and texts below are set by the scene builder.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/RetryRoutine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace app {

class ExceptionsSystem : public engine::Component {
public:
    enum class ExceptionType {
        No_Internet_Connection = 0,
        No_Server_Connection = 1,
        Rebet = 2,
        No_Money = 3,
        Max_Calories = 4,
        GoToGym = 5,
        Complete = 6,
        BingoNotFinishTrain = 7,
        SlotNotFinishTrain = 8,
        WatchAds = 9,
        None = 10,
    };

    static inline ExceptionsSystem* instance = nullptr;
    // The training timer label of the timer variant; the gym writes the remaining time.
    static inline engine::Text* TimerLabel = nullptr;

    bool PopusIsActive() const { return _exceptionExist; }
    ExceptionType CurrentExceptionType = ExceptionType::None;
    std::map<ExceptionType, engine::GameObject*> ImageByExceptionType;

    // Scene data: the window and its parts.
    engine::GameObject* window = nullptr;
    engine::GameObject* oneButtonGroup = nullptr;
    engine::GameObject* twoButtonGroup = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Text* MessageTextWithTimer = nullptr;
    engine::Text* _TimerLabel = nullptr;
    engine::Button* SingleButton = nullptr;
    engine::Button* TrueButton = nullptr;
    engine::Button* FalseButton = nullptr;
    engine::Button* WatchAdsButton = nullptr;
    engine::Button* GoToGymButton = nullptr;
    engine::GameObject* OkObject = nullptr;
    engine::GameObject* RetryObject = nullptr;
    engine::GameObject* No_Internet_ConnectionObject = nullptr;
    engine::GameObject* No_Server_ConnectionObject = nullptr;
    engine::GameObject* RebetObject = nullptr;
    engine::GameObject* No_MoneyObject = nullptr;
    engine::GameObject* Max_CaloriesObject = nullptr;
    engine::GameObject* CompleteObject = nullptr;
    engine::GameObject* AttentionObject = nullptr;
    engine::AudioSource* _audio = nullptr;

    // Scene data: texts.
    std::string Internet_Doesnt_Enabled_Message;
    std::string Server_Not_Response_Message;
    std::string Server_Maintenance_Message;
    std::string Server_Disconnect;
    float Delay_Checking_Connection = 0;
    float Delay_Reconnecting = 0;

    // Retry variant: the single button runs the retry list (when a routine is
    // given); in two-button mode the true button starts the routine itself.
    void ShowMessage(const std::string& text, bool oneButton, ExceptionType kind,
                     RetryRoutine routine = {});
    // Action variant: the buttons run the given actions; nothing is retried.
    void ShowMessage(const std::string& text, bool oneButton, ExceptionType kind,
                     std::function<void()> trueAction, std::function<void()> falseAction);
    void ServerNotRespond(RetryRoutine routine);
    void CloseMessageWindow();
    void AddToRetryList(RetryRoutine routine);
    engine::Routine RunRetryList();
    void CheckNetwork();
    engine::Routine IE_NetworkReachability(float delay);
    engine::Routine Reconnect(RetryRoutine routine);

    // The kinds on the retry list, in list order (for the window's own checks and tests).
    std::vector<std::string> PendingRetryKinds() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    struct Entry {
        RetryRoutine routine;
        bool ran = false;
    };

    static bool ShowsRetryLabel(ExceptionType kind);
    static bool UsesTimerText(ExceptionType kind);
    void ShowFrame(const std::string& text, bool oneButton, ExceptionType kind);
    void ShowTextAndOpen(const std::string& text, ExceptionType kind);
    void PlayAlert();
    void PlayButtonSound();
    void EnableInput();

    bool _exceptionExist = false;
    std::vector<std::shared_ptr<Entry>> Enumerators;

    static inline engine::StaticReset reset_{[] {
        instance = nullptr;
        TimerLabel = nullptr;
    }};
};

}  // namespace app
