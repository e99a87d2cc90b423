/*
 * Shows the app's message window and keeps the routines to repeat after a failed connection. Both
 * ShowMessage overloads follow the same path: ShowFrame picks the picture and button group, Rebind
 * gives the buttons their new actions, and ShowTextAndOpen fills in the text and makes the panel
 * visible. One overload takes a retry routine, which AddToRetryList stores and RunRetryList starts
 * on a click; the other takes plain callbacks and leaves that list alone. All messages share the
 * same widgets, so a new message replaces the one on screen.
 */
#include "app/ExceptionsSystem.hpp"

#include <algorithm>

#include "app/InternetAccessChecker.hpp"
#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "app/ScenesController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"

namespace app {

using engine::Log;

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Replaces the button's click list with one action that runs while the window exists.
void Rebind(engine::Button* button, engine::Ref<ExceptionsSystem> self,
            std::function<void(ExceptionsSystem&)> action) {
    if (!button) return;
    // Without this, the actions of earlier messages would run along with the new one on the next
    // click.
    button->onClick.RemoveAll();
    button->onClick.Add([self, action = std::move(action)] {
        if (auto* window = self.Get()) action(*window);
    });
}

}  // namespace

void ExceptionsSystem::OnEnable() {
    instance = this;
    // Climbs to the topmost parent because the window sits deep inside the app root; the whole
    // root is kept across scene changes, not just this object.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::DontDestroyOnLoad(*root);
}

void ExceptionsSystem::OnDisable() {
    // Clears the pointer only if it is still its own: during a restart a new window may already
    // have registered itself before the old one is disabled.
    if (instance == this) instance = nullptr;
}

void ExceptionsSystem::Start() {
    // The three kinds with a countdown share one picture. A kind that is not listed, such as
    // GoToGym, gets no picture at all.
    ImageByExceptionType = {
        {ExceptionType::No_Internet_Connection, No_Internet_ConnectionObject},
        {ExceptionType::No_Server_Connection, No_Server_ConnectionObject},
        {ExceptionType::Rebet, RebetObject},
        {ExceptionType::No_Money, No_MoneyObject},
        {ExceptionType::Max_Calories, Max_CaloriesObject},
        {ExceptionType::Complete, CompleteObject},
        {ExceptionType::BingoNotFinishTrain, AttentionObject},
        {ExceptionType::SlotNotFinishTrain, AttentionObject},
        {ExceptionType::WatchAds, AttentionObject},
    };
    TimerLabel = _TimerLabel;
    StartRoutine(IE_NetworkReachability(0));
}

bool ExceptionsSystem::ShowsRetryLabel(ExceptionType kind) {
    return kind == ExceptionType::No_Internet_Connection ||
           kind == ExceptionType::No_Server_Connection;
}

// Decides two things: which of the two texts a message uses, and whether the callback overload of
// ShowMessage offers the advert button.
bool ExceptionsSystem::UsesTimerText(ExceptionType kind) {
    return kind == ExceptionType::BingoNotFinishTrain ||
           kind == ExceptionType::SlotNotFinishTrain || kind == ExceptionType::WatchAds;
}

void ExceptionsSystem::EnableInput() {
    if (ScenesController::instance && ScenesController::instance->eventSystem)
        ScenesController::instance->eventSystem->SetEnabled(true);
}

void ExceptionsSystem::PlayAlert() {
    if (auto* music = MusicController::instance) music->PlayOn(_audio, music->Alert);
}

void ExceptionsSystem::PlayButtonSound() {
    if (auto* music = MusicController::instance) music->PlayOn(_audio, music->btnPress);
}

// Picks the message by whether the device itself has a network. Both cases offer a single Retry
// button and put the routine on the retry list.
void ExceptionsSystem::ServerNotRespond(RetryRoutine routine) {
    if (InternetAccessChecker::IsNetworkAvailable()) {
        Log::Error("No_Server_Connection");
        ShowMessage(Server_Not_Response_Message, true, ExceptionType::No_Server_Connection,
                    std::move(routine));
    } else {
        Log::Error("No_Internet_Connection");
        ShowMessage(Internet_Doesnt_Enabled_Message, true, ExceptionType::No_Internet_Connection,
                    std::move(routine));
    }
}

void ExceptionsSystem::ShowFrame(const std::string& /*text*/, bool oneButton, ExceptionType kind) {
    CurrentExceptionType = kind;
    // Hides every picture before showing one. Doing both in a single pass would go wrong for the
    // shared attention picture, which a later entry of the table would hide again.
    for (auto& [type, picture] : ImageByExceptionType) SetActive(picture, false);
    auto it = ImageByExceptionType.find(kind);
    if (it != ImageByExceptionType.end()) SetActive(it->second, true);
    SetActive(oneButtonGroup, oneButton);
    SetActive(twoButtonGroup, !oneButton);
    if (oneButton) {
        SetActive(RetryObject, ShowsRetryLabel(kind));
        SetActive(OkObject, !ShowsRetryLabel(kind));
    }
}

void ExceptionsSystem::ShowTextAndOpen(const std::string& text, ExceptionType kind) {
    _exceptionExist = true;
    PlayAlert();
    SetActive(window, true);
    bool timer = UsesTimerText(kind);
    if (auto* target = timer ? MessageTextWithTimer : MessageText) target->text = text;
    SetActive(MessageTextWithTimer, timer);
    SetActive(MessageText, !timer);
}

// With one button, a click runs the whole retry list, so requests that failed earlier are repeated
// too; with two, the first button starts only the routine passed here.
void ExceptionsSystem::ShowMessage(const std::string& text, bool oneButton, ExceptionType kind,
                                   RetryRoutine routine) {
    Log::Info("(IE) Exception Show:" + text);
    // Input may still be switched off when a request fails, and the player could then not press
    // the button.
    EnableInput();
    // Both the flag and the copy must be taken before the routine is moved into the list, which
    // leaves this parameter unusable.
    bool hasRoutine = static_cast<bool>(routine);
    RetryRoutine direct = routine;
    AddToRetryList(std::move(routine));
    ShowFrame(text, oneButton, kind);

    engine::Ref<ExceptionsSystem> self(this);
    if (oneButton) {
        Rebind(SingleButton, self, [hasRoutine](ExceptionsSystem& window) {
            window.CloseMessageWindow();
            if (hasRoutine) {
                window.StartRoutine(window.RunRetryList());
                window.EnableInput();
            }
            window.PlayButtonSound();
        });
    } else {
        Rebind(TrueButton, self, [direct](ExceptionsSystem& window) {
            window.CloseMessageWindow();
            if (direct) window.StartRoutine(direct.make());
        });
        Rebind(FalseButton, self, [](ExceptionsSystem& window) {
            window.CloseMessageWindow();
            window.PlayButtonSound();
        });
    }
    ShowTextAndOpen(text, kind);
}

void ExceptionsSystem::ShowMessage(const std::string& text, bool oneButton, ExceptionType kind,
                                   std::function<void()> trueAction,
                                   std::function<void()> falseAction) {
    Log::Info(text);
    ShowFrame(text, oneButton, kind);
    // An earlier message may have left one of these showing, so both are hidden before the kind
    // decides which one returns.
    SetActive(WatchAdsButton, false);
    SetActive(GoToGymButton, false);

    engine::Ref<ExceptionsSystem> self(this);
    if (oneButton) {
        Rebind(SingleButton, self, [trueAction](ExceptionsSystem& window) {
            // Closes first because the action may open another message in the same window; closing
            // afterwards would hide that one.
            window.CloseMessageWindow();
            if (trueAction) {
                trueAction();
                window.PlayButtonSound();
            }
        });
    } else {
        // Builds the handler for either button; an empty callback still closes the window and
        // plays the sound.
        auto closeThen = [](std::function<void()> action) {
            return [action](ExceptionsSystem& window) {
                window.CloseMessageWindow();
                if (action) action();
                window.CurrentExceptionType = ExceptionType::None;
                window.PlayButtonSound();
            };
        };
        Rebind(TrueButton, self, closeThen(trueAction));
        Rebind(FalseButton, self, closeThen(falseAction));
        engine::Button* extra = nullptr;
        if (UsesTimerText(kind))
            extra = WatchAdsButton;
        else if (kind == ExceptionType::GoToGym)
            extra = GoToGymButton;
        if (extra) {
            SetActive(extra, true);
            // The extra button outlives the message, so its old handler is removed; otherwise a
            // third such message would press FalseButton three times per click.
            extra->onClick.RemoveAll();
            engine::Button* falseButton = FalseButton;
            engine::Ref<engine::Button> falseRef(falseButton);
            // Passes the click on to FalseButton, so the extra button runs falseAction exactly as
            // that button would.
            extra->onClick.Add([falseRef] {
                if (auto* button = falseRef.Get()) button->onClick.Invoke();
            });
        }
    }
    ShowTextAndOpen(text, kind);
}

void ExceptionsSystem::CloseMessageWindow() {
    SetActive(window, false);
    _exceptionExist = false;
}

// Keeps one entry per kind, the newest, at the end: adding A to a list of A and B gives B and A.
// An empty routine is ignored.
void ExceptionsSystem::AddToRetryList(RetryRoutine routine) {
    if (!routine) return;
    std::erase_if(Enumerators,
                  [&](const auto& entry) { return entry->routine.kind == routine.kind; });
    Enumerators.push_back(std::make_shared<Entry>(Entry{std::move(routine), false}));
}

std::vector<std::string> ExceptionsSystem::PendingRetryKinds() const {
    std::vector<std::string> kinds;
    // Entries that have run stay in the list with their mark set, so they must be skipped here.
    for (auto& entry : Enumerators)
        if (!entry->ran) kinds.push_back(entry->routine.kind);
    return kinds;
}

engine::Routine ExceptionsSystem::RunRetryList() {
    // The list as it is now: a retry that fails again replaces its own entry
    // with a fresh one, which waits for the next Retry click.
    auto entries = Enumerators;
    for (auto& entry : entries) {
        // Entries are compared by pointer, not by kind, so one that was replaced while an earlier
        // retry was being awaited counts as gone and its successor is left for the next click.
        bool stillListed =
            std::find(Enumerators.begin(), Enumerators.end(), entry) != Enumerators.end();
        if (entry->ran || !stillListed) continue;
        // Marked before the wait, not after it, so a second run started in the meantime does not
        // repeat the same routine.
        entry->ran = true;
        co_await entry->routine.make();
    }
}

void ExceptionsSystem::CheckNetwork() {
    StartRoutine(IE_NetworkReachability(0));
}

// Makes one check, not a continuous watch. With a delay of 0, as both callers here pass, the loop
// is skipped and the message opens at once; with a longer one, a network seen even once during the
// wait prevents it.
engine::Routine ExceptionsSystem::IE_NetworkReachability(float delay) {
    if (InternetAccessChecker::IsNetworkAvailable()) {
        if (_exceptionExist) _exceptionExist = false;
    } else {
        double since = engine::Time::RealTime();
        bool cameBack = false;
        while (engine::Time::RealTime() - since < delay) {
            co_await engine::NextFrame{};
            if (InternetAccessChecker::IsNetworkAvailable()) cameBack = true;
        }
        if (!cameBack) {
            Log::Info("Lost Connection");
            ShowMessage(Internet_Doesnt_Enabled_Message, true,
                        ExceptionType::No_Internet_Connection);
            _exceptionExist = true;
        }
    }
    co_await engine::WaitRealtime{delay};
}

// Waits as long as the session client allows for a request, or its default when there is no
// client, before making the routine. With a timeout of 15 the retry starts after 15 seconds of
// real time.
engine::Routine ExceptionsSystem::Reconnect(RetryRoutine routine) {
    int wait = JSonWorker::instance ? JSonWorker::instance->requestTimeOut
                                    : JSonWorker::kDefaultRequestTimeOut;
    co_await engine::WaitRealtime{static_cast<double>(wait)};
    if (routine) co_await routine.make();
}

}  // namespace app
