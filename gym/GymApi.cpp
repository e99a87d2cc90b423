/*
 * Runs the gym for the client: it loads the catalogue and the player's state, answers taps on
 * equipment, and buys, starts, times and finishes trainings through server requests. Data arrives
 * in a chain, IE_GetEquipments, then IE_GetUserEquipments, then IE_GetTime when a training is
 * running, and each step relies on what the one before it stored. The index passed around is a
 * place in the sorted AllEquipmets, while ownership and the running training are matched by name.
 * IE_Clock counts _timer down between server answers and starts the finish when it drops below
 * zero. Other screens reach the gym through hooks that live from Start to OnDisable.
 */
#include "gym/GymApi.hpp"

#include <algorithm>
#include <cstdio>

#include "app/AppHooks.hpp"
#include "app/ExceptionsSystem.hpp"
#include "app/JSonWorker.hpp"
#include "app/MusicController.hpp"
#include "app/Records.hpp"
#include "app/ScenesController.hpp"
#include "app/ServerRequest.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Input.hpp"
#include "engine/ui/Text.hpp"
#include "gym/GymController.hpp"
#include "gym/GymMessages.hpp"
#include "gym/GymRecords.hpp"
#include "gym/MessagesHolder.hpp"

using app::ExceptionsSystem;
using app::ServerRequest;
using engine::Log;
using engine::WebRequest;
using Kind = app::ExceptionsSystem::ExceptionType;

namespace {

// Null while there is no JSonWorker, so callers must test it. The pointer refers to the worker's
// own record and should not be kept across a co_await.
const app::UserInfo* User() {
    return app::JSonWorker::instance ? &app::JSonWorker::instance->GetUserInfo() : nullptr;
}

// Built anew for each request, so a retry carries the authorization value of its own moment and
// not that of the first attempt.
app::Headers Bearer() {
    return {{"Authorization", ServerRequest::Authorization()}};
}

app::Headers BearerAndJson() {
    return {{"Authorization", ServerRequest::Authorization()},
            {"Content-Type", "application/json"}};
}

// A refusal the player must see: a readable error record whose status is not 0 or 200
// (nor, for the gym state, 503).
std::optional<app::Error> Refusal(std::string_view text, bool stateAnswer = false) {
    auto refusal = app::ReadRefusal(text);
    if (!refusal || refusal->status == 0 || refusal->status == 200) return std::nullopt;
    // For the gym state a 503 is let through as no refusal, and IE_GetUserEquipments goes on to
    // read the same text as a state. The other requests call without the flag, so a 503 counts as
    // a refusal there.
    if (stateAnswer && refusal->status == 503) return std::nullopt;
    return refusal;
}

// True for any result but Success. The request may still hold a body, which IE_BuyEquipment
// searches for a refusal to show.
bool Failed(const WebRequest& request) {
    return request.Result() != engine::WebResult::Success;
}

}  // namespace

// ---------------------------------------------------------------- timer

std::string GymApi::FormatTime(int ms) {
    // The clock takes _timer below zero before it ends, so a negative time has to print as zero.
    if (ms < 0) return "00:00";
    int seconds = ms / 1000;
    char text[8];
    // Both parts are taken modulo 60, which keeps them to two digits and the text within the
    // buffer. 125000 ms gives 125 s and "02:05"; a full hour, 3600000 ms, gives "00:00", since
    // hours are not shown.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return text;
}

// The one place that stores the time and redraws it. The value is kept even when no gym is there
// to draw it, and calling it with _timer itself serves as a plain redraw.
void GymApi::SetTimer(int ms) {
    _timer = ms;
    if (instance) instance->RefreshTimerLabels();
}

void GymApi::RefreshTimerLabels() {
    std::string running = FormatTime(_timer);
    if (timerLabel) timerLabel->text = running;
    if (ExceptionsSystem::TimerLabel) ExceptionsSystem::TimerLabel->text = running;
    if (!timerLabelOnMessage) return;
    // The message label may belong to a piece other than the one in training. It shows the
    // countdown only when the names match; otherwise it shows the full training time of the
    // selected piece, and without a selected entry it keeps its text.
    bool showsRunning = IsTraining() && UserEquipments->currentEquipment &&
                        GymMessages::EquipmentName == UserEquipments->currentEquipment->name;
    if (showsRunning) {
        timerLabelOnMessage->text = running;
    } else if (const Equipment* entry = Entry(selectedEquipment)) {
        timerLabelOnMessage->text = FormatTime(entry->trainingTime);
    }
}

// ---------------------------------------------------------------- lifecycle

void GymApi::Start() {
    // Set before the routines start, because SetTimer draws the labels only through instance.
    instance = this;
    RegisterHooks();
    StartRoutine(IE_GetEquipments());
    MessagesHolder::CanShowLvlUpMessage = true;
}

void GymApi::OnDisable() {
    RemoveHooks();
    // Cleared only if it still points here, so a gym that has started in the meantime keeps its
    // place.
    if (instance == this) instance = nullptr;
}

void GymApi::RegisterHooks() {
    // The hooks below hold a bare `this`, so they must be reset before the object goes away. The
    // flag lets RemoveHooks run more than once without resetting hooks this gym did not set.
    hooked_ = true;
    CheckEquipmentBuyed = [this](int index) { return CheckBuyed(index); };
    BuyEquipment = [this](int index) { return TryBuy(index); };
    CheckEquipmentLvlAvailabled = [this](int index) { return CheckLvlAvailabled(index); };
    StartTraining = [this](int index) { TryStartTraining(index); };
    UpdateTrainingAction = [this] { UpdateTrain(); };
    CheckTrainingStatus = [this](const std::string& scene) { return CheckTrainingState(scene); };
    app::AppHooks::IsTrainingInProgress = [this] { return IsTraining(); };
    // Forwards to the gym's own hook, looked up at the time of the call, as UpdateTrainingAction
    // does below; these two lambdas capture no gym.
    app::AppHooks::CheckTrainingStatus = [](const std::string& scene) {
        return CheckTrainingStatus(scene);
    };
    app::AppHooks::UpdateTrainingAction = [] { UpdateTrainingAction(); };
    app::AppHooks::ActiveHungry = [this] { return ActiveHungry; };
}

void GymApi::RemoveHooks() {
    if (!hooked_) return;
    hooked_ = false;
    CheckEquipmentBuyed.Reset();
    BuyEquipment.Reset();
    CheckEquipmentLvlAvailabled.Reset();
    StartTraining.Reset();
    UpdateTrainingAction.Reset();
    CheckTrainingStatus.Reset();
    app::AppHooks::IsTrainingInProgress.Reset();
    app::AppHooks::CheckTrainingStatus.Reset();
    app::AppHooks::UpdateTrainingAction.Reset();
    app::AppHooks::ActiveHungry.Reset();
}

void GymApi::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) StartRoutine(IE_FinishTraining());
}

void GymApi::OnApplicationPause(bool paused) {
    Log::Info(std::string("On pause: ") + (paused ? "True" : "False"));
    // The local clock only adds up frame times, so after a pause the remaining time is asked from
    // the server again.
    if (!paused && IsTraining()) StartRoutine(IE_GetTime());
}

// ---------------------------------------------------------------- queries

const Equipment* GymApi::Entry(int index) const {
    // Also null before the catalogue has loaded. The pointer leads into the AllEquipmets vector
    // and dies when the list is replaced, so routines copy what they need or call Entry again
    // after a co_await.
    if (!AllEquipmets || index < 0 || index >= static_cast<int>(AllEquipmets->equipments.size()))
        return nullptr;
    return &AllEquipmets->equipments[index];
}

bool GymApi::IsTraining() const {
    // Tells only that the flag is set. currentEquipment is a separate optional, so code that reads
    // the piece has to test it as well.
    return UserEquipments && UserEquipments->training;
}

bool GymApi::CheckBuyed(int index) const {
    const Equipment* entry = Entry(index);
    if (!entry || !UserEquipments) return false;
    const auto& owned = UserEquipments->equipments;
    // Compared by name, because the owned list has its own order and its indices do not match the
    // catalogue's.
    return std::any_of(owned.begin(), owned.end(),
                       [&](const Equipment& piece) { return piece.name == entry->name; });
}

bool GymApi::CheckLvlAvailabled(int index) const {
    const Equipment* entry = Entry(index);
    const app::UserInfo* user = User();
    if (!entry || !UserEquipments || !user) return false;
    // The entry's own level is enough: a player of level 5 may use an entry of level 5 but not one
    // of level 6.
    return user->level >= entry->level;
}

// Gives the place in the sorted catalogue, the first one if a name occurs twice, or -1 when the
// name or the whole catalogue is absent.
int GymApi::GetTrainIndexByName(const std::string& name) const {
    if (!AllEquipmets) return -1;
    const auto& list = AllEquipmets->equipments;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- selecting

bool GymApi::TryBuy(int index) {
    // A tap before the catalogue, or on a button without an entry, opens nothing.
    const Equipment* entry = Entry(index);
    if (!entry) return true;
    // Stored before any message opens, since Buy reads the selection when its button is pressed
    // and RefreshTimerLabels uses it for the time on the message.
    selectedEquipment = index;
    // Ownership is tested before level, so a piece the player already owns never brings up the
    // level message.
    if (CheckBuyed(index)) return false;
    engine::Vec3 at = GymController::GymPositionByIndex(index);
    if (!CheckLvlAvailabled(index)) {
        if (gymMessages) gymMessages->ShowMessage(GymMessageType::NotLvlAvailabled, at, *entry);
        return false;
    }
    if (gymMessages) gymMessages->ShowMessage(GymMessageType::Buy, at, *entry, [this] { Buy(); });
    // The value stays the same; the call fills the time label after the message has been opened.
    SetTimer(_timer);
    return true;
}

void GymApi::TryStartTraining(int index) {
    const Equipment* entry = Entry(index);
    if (!entry) return;
    selectedEquipment = index;
    engine::Vec3 at = GymController::GymPositionByIndex(index);
    bool training = IsTraining() && UserEquipments->currentEquipment;
    // The piece being trained is handled first, as it would otherwise fall into the next case and
    // be reported as an unfinished training blocking itself.
    if (training && UserEquipments->currentEquipment->name == entry->name) {
        if (gymMessages)
            gymMessages->ShowMessage(
                GymMessageType::Update, at, *entry, [this] { UpdateTrain(); },
                [this] { FinishTrain(); });
        SetTimer(_timer);
        return;
    }
    // From here the piece is not the one in training. An owned piece gets the "not finished"
    // message while another training runs and the offer to train when none does; a piece not owned
    // opens no message.
    if (training && CheckBuyed(index)) {
        if (gymMessages) gymMessages->ShowMessage(GymMessageType::NotFinishedTrain, at, *entry);
    } else if (CheckBuyed(index)) {
        if (gymMessages)
            gymMessages->ShowMessage(GymMessageType::Train, at, *entry, [this] { StartTrain(); });
    }
    SetTimer(_timer);
}

void GymApi::Buy() {
    StartRoutine(IE_BuyEquipment(selectedEquipment));
}

void GymApi::StartTrain() {
    StartRoutine(IE_StartTraining(selectedEquipment));
}

void GymApi::FinishTrain() {
    StartRoutine(IE_FinishTraining());
}

void GymApi::FinishTrainAndChangeScene() {
    StartRoutine(IE_FinishTraining(nextSceneName));
}

void GymApi::UpdateTrain() {}

void GymApi::CloseGymMessage() {
    if (gymMessages) gymMessages->CloseMessage();
    GymController::UpdateEquipments();
}

void GymApi::LoadSceneAfterTraining() {
    if (app::ScenesController::instance) app::ScenesController::instance->LoadScene(nextSceneName);
}

bool GymApi::CheckTrainingState(const std::string& sceneName) {
    // Kept before the test, so the target scene is known when the player later finishes through
    // FinishTrainAndChangeScene. LoadSceneAfterTraining reads the same field.
    nextSceneName = sceneName;
    if (!IsTraining() || !UserEquipments->currentEquipment ||
        UserEquipments->currentEquipment->name.empty())
        return false;
    if (auto* window = ExceptionsSystem::instance) {
        // The window can outlive the gym, so its button holds a Ref and does nothing once the gym
        // is gone.
        engine::Ref<GymApi> self(this);
        window->ShowMessage(kFinishTrainingFirstText, false, Kind::WatchAds, nullptr, [self] {
            if (auto* gym = self.Get()) gym->UpdateTrain();
        });
    }
    SetTimer(_timer);
    // True means a training is running, even if there was no window to say so.
    return true;
}

// ---------------------------------------------------------------- scene objects

void GymApi::HideGyms() {
    for (auto* gym : Gyms)
        if (gym) gym->SetActive(false);
}

void GymApi::ShowGym(int element) {
    // Hiding all first leaves at most one gym visible, and none when the element is out of range
    // or its slot is null.
    HideGyms();
    if (element >= 0 && element < static_cast<int>(Gyms.size()) && Gyms[element])
        Gyms[element]->SetActive(true);
    // Element 0 is the view without a training, and a catalogue entry is shown at its index plus
    // one, so index 2 uses Gyms[3] and HungryPop[3]. A missing entry clears ActiveHungry, so no
    // object of the previous gym stays behind.
    ActiveHungry =
        element >= 0 && element < static_cast<int>(HungryPop.size()) ? HungryPop[element] : nullptr;
}

void GymApi::ShowTimerPanel(bool shown) {
    // Switches the label's parent, so whatever else sits on that panel appears and disappears with
    // it.
    if (timerLabel && timerLabel->transform().parent())
        timerLabel->transform().parent()->gameObject().SetActive(shown);
}

void GymApi::RestartClock() {
    // The old clock must end first: two running clocks would each take the frame time off _timer
    // and the countdown would go twice as fast.
    clock_.Stop();
    clock_ = StartRoutine(IE_Clock());
}

void GymApi::PlayMusic(bool training) {
    auto* music = app::MusicController::instance;
    if (!music || !music->audioSource) return;
    music->audioSource->Stop();
    music->audioSource->SetClip(training ? music->Back2 : music->Back1);
    music->audioSource->Play();
}

void GymApi::ShowText(const std::string& text) {
    if (ExceptionsSystem::instance) ExceptionsSystem::instance->ShowMessage(text, true, Kind::None);
}

// Wraps a routine so that it can be run again later. `make` builds a fresh routine on each retry,
// and the Ref turns the retry into an empty routine if the gym has gone by then.
app::RetryRoutine GymApi::RetryOf(std::string kind, std::function<engine::Routine(GymApi&)> make) {
    engine::Ref<GymApi> self(this);
    return {std::move(kind), [self, make = std::move(make)]() -> engine::Routine {
                if (auto* gym = self.Get()) return make(*gym);
                return {};
            }};
}

void GymApi::ReportNotResponding(app::RetryRoutine retry) {
    if (ExceptionsSystem::instance)
        ExceptionsSystem::instance->ServerNotRespond(std::move(retry));
    else
        Log::Error("No_Server_Connection");
}

// ---------------------------------------------------------------- routines

engine::Routine GymApi::IE_GetEquipments() {
    engine::Ref<GymApi> self(this);
    auto request = ServerRequest::Awaited(
        WebRequest::Get(ServerRequest::Url(wire::kTrainingEquipments)), Bearer());
    co_await request.Send();
    // The gym may be destroyed while the request is under way, so this test comes before any
    // member is touched. The other requests follow the same rule.
    if (!self) co_return;
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(
            RetryOf("IE_GetEquipments", [](GymApi& gym) { return gym.IE_GetEquipments(); }));
        co_return;
    }
    Log::Info("IE_GetEquipments: " + request.Text());
    auto catalogue = Gym::ReadEquipmets(request.Text());
    // Without a list the gym stays closed: the state is not asked for, taps open nothing.
    if (!catalogue) {
        Log::Error("Can't parse equipments: " + app::ForLog(request.Text()));
        co_return;
    }
    if (catalogue->equipments.empty()) {
        Log::Error("No equipment in the catalogue");
        co_return;
    }
    // This order defines every index used by the hooks, the scene positions and ShowGym. Being
    // stable, the sort keeps entries of equal level in the order the server sent them.
    std::stable_sort(catalogue->equipments.begin(), catalogue->equipments.end(),
                     [](const Equipment& a, const Equipment& b) { return a.level < b.level; });
    AllEquipmets = std::move(catalogue);
    // Started only once the catalogue is stored, because the running training is later looked up
    // in it by name.
    StartRoutine(IE_GetUserEquipments());
}

engine::Routine GymApi::IE_GetUserEquipments() {
    engine::Ref<GymApi> self(this);
    auto request = ServerRequest::Awaited(
        WebRequest::Get(ServerRequest::Url(wire::kTrainingUserEquipments)), Bearer());
    co_await request.Send();
    if (!self) co_return;
    auto retry =
        RetryOf("IE_GetUserEquipments", [](GymApi& gym) { return gym.IE_GetUserEquipments(); });
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(std::move(retry));
        co_return;
    }
    const std::string& text = request.Text();
    Log::Info("IE_GetUserEquipments: " + app::ForLog(text));
    if (auto refusal = Refusal(text, /*stateAnswer=*/true)) {
        Log::Info("IE_GetUserEquipments status: " + std::to_string(refusal->status));
        // Shows the view without a training, as the refusal gives no state to draw from.
        ShowGym(0);
        if (!refusal->message.empty()) {
            // The server's text first; its button brings up the retry.
            if (auto* window = ExceptionsSystem::instance) {
                window->ShowMessage(
                    refusal->message, true, Kind::None,
                    [retry] {
                        if (auto* next = ExceptionsSystem::instance) next->ServerNotRespond(retry);
                    },
                    nullptr);
            }
            co_return;
        }
    }
    auto state = Gym::ReadUserInfoAndEquipments(text);
    if (!state) {
        Log::Error("Can't parse user equipments");
        ReportNotResponding(std::move(retry));
        co_return;
    }
    UserEquipments = std::move(state);

    // The hook may still be empty when the answer arrives, so the routine waits for it. That is a
    // second suspension, hence the second test of self.
    co_await engine::WaitUntil{[] { return static_cast<bool>(GymController::UpdateEquipments); }};
    if (!self) co_return;
    GymController::UpdateEquipments();

    if (IsTraining() && UserEquipments->currentEquipment &&
        !UserEquipments->currentEquipment->name.empty()) {
        // The state says that a training runs, but the countdown, the clock and the gym view are
        // set up by IE_GetTime from the server's time.
        StartRoutine(IE_GetTime());
        PlayMusic(true);
    } else {
        ShowGym(0);
    }
}

engine::Routine GymApi::IE_BuyEquipment(int index) {
    engine::Ref<GymApi> self(this);
    const Equipment* entry = Entry(index);
    if (!entry) co_return;
    // A copy, because the name and price are needed after the request, when the entry pointer may
    // no longer be valid.
    Equipment bought = *entry;
    std::string body = Gym::WriteEquipmentName({bought.name});
    Log::Info(body);
    auto request = ServerRequest::Awaited(
        WebRequest::Post(ServerRequest::Url(wire::kTrainingEquipmentBuy), body), BearerAndJson());
    co_await request.Send();
    if (!self) co_return;

    if (Failed(request)) {
        Log::Error("IE_BuyEquipment: " + request.Error());
        if (auto refusal = Refusal(request.Text())) {
            ShowText(refusal->message);
            GymController::UpdateEquipments();
        }
        GymController::UpdateEquipments();
        co_return;
    }
    // A refusal in a good answer is still a refusal: nothing bought, nothing charged.
    if (auto refusal = app::ReadRefusal(request.Text())) {
        // Read without the status filter of Refusal(), so an error record with status 0 or 200
        // ends the purchase too.
        ShowText(refusal->message);
        GymController::UpdateEquipments();
        co_return;
    }
    if (auto piece = Gym::ReadEquipment(request.Text()); piece && UserEquipments)
        UserEquipments->equipments.push_back(*piece);
    GymController::UpdateEquipments();
    if (auto* worker = app::JSonWorker::instance) {
        // The local balance is lowered by the catalogue price without asking the server for the
        // record again; the counter goes up with each such edit.
        worker->EditUserInfo().balance -= bought.price;
        ++worker->UserInfoStatus;
    }
}

engine::Routine GymApi::IE_StartTraining(int index) {
    engine::Ref<GymApi> self(this);
    const Equipment* entry = Entry(index);
    if (!entry) co_return;
    std::string body = Gym::WriteEquipmentName({entry->name});
    Log::Info(body);
    auto request = ServerRequest::Awaited(
        WebRequest::Put(ServerRequest::Url(wire::kTrainingStart), body), BearerAndJson());
    co_await request.Send();
    if (!self) co_return;
    if (Failed(request)) {
        Log::Error("IE_StartTraining: " + request.Error());
        ReportNotResponding(RetryOf("IE_StartTraining",
                                    [index](GymApi& gym) { return gym.IE_StartTraining(index); }));
        co_return;
    }
    if (auto refusal = Refusal(request.Text())) {
        Log::Info("IE_StartTraining status: " + std::to_string(refusal->status));
        ShowText(refusal->message);
        if (!refusal->message.empty()) co_return;
    }
    // Looked up again, since the pointer taken before the request may have been left dangling by a
    // new catalogue.
    entry = Entry(index);
    if (!entry || !UserEquipments) co_return;
    UserEquipments->currentEquipment = *entry;
    UserEquipments->training = true;
    UserEquipments->trainingTime = entry->trainingTime;
    // Set before the clock restarts, so that the countdown begins at the full time and not at a
    // value left from an earlier training.
    SetTimer(entry->trainingTime);
    RestartClock();
    ShowGym(index + 1);
    ShowTimerPanel(true);
    Log::Info(app::ForLog(request.Text()));
    PlayMusic(true);
}

engine::Routine GymApi::IE_Clock() {
    while (true) {
        co_await engine::NextFrame{};
        // The cast drops fractions of a millisecond: a frame of 0.0167 s takes 16 off the timer.
        SetTimer(_timer - static_cast<int>(engine::Time::DeltaTime() * 1000));
        // Zero itself still counts as running; the finish is sent on the first frame that goes
        // below it. The routine then returns, so one countdown sends one finish.
        if (_timer < 0) {
            StartRoutine(IE_FinishTraining());
            co_return;
        }
    }
}

engine::Routine GymApi::IE_GetTime() {
    engine::Ref<GymApi> self(this);
    auto request =
        ServerRequest::Awaited(WebRequest::Get(ServerRequest::Url(wire::kTrainingTime)), Bearer());
    co_await request.Send();
    if (!self) co_return;
    auto retry = RetryOf("IE_GetTime", [](GymApi& gym) { return gym.IE_GetTime(); });
    if (ServerRequest::IsNetworkError(request)) {
        ReportNotResponding(std::move(retry));
        co_return;
    }
    if (auto refusal = Refusal(request.Text())) {
        ShowText(refusal->message);
        if (!refusal->message.empty()) co_return;
    }
    // A finish may have come first: the time of a training that ended means nothing.
    if (!IsTraining() || !UserEquipments->currentEquipment) co_return;
    auto elapsed = Gym::ReadElapsedMs(request.Text());
    if (!elapsed) {
        Log::Error("Can't parse training time: " + app::ForLog(request.Text()));
        ReportNotResponding(std::move(retry));
        co_return;
    }
    // Hidden before the outcome is known, so a training whose name is not in the catalogue leaves
    // no gym on screen, though its clock runs.
    HideGyms();
    const Equipment current = *UserEquipments->currentEquipment;
    const auto left = Gym::TrainingLeftMs(current.trainingTime, *elapsed);
    // No time left means the training ended while nobody was counting, for example during a pause,
    // so it is finished at once and the resting view is shown.
    if (!left) {
        StartRoutine(IE_FinishTraining());
        ShowTimerPanel(false);
        ShowGym(0);
        co_return;
    }
    ShowTimerPanel(true);
    SetTimer(*left);
    RestartClock();
    int index = GetTrainIndexByName(current.name);
    if (index == -1) {
        Log::Error("Can't get train index by name");
        ActiveHungry = nullptr;
        co_return;
    }
    ShowGym(index + 1);
}

engine::Routine GymApi::IE_UpdateTraining() {
    engine::Ref<GymApi> self(this);
    auto request = ServerRequest::Awaited(
        WebRequest::Put(ServerRequest::Url(wire::kTrainingTimeUpdate), "1"), BearerAndJson());
    co_await request.Send();
    if (!self) co_return;
    if (Failed(request)) {
        ReportNotResponding(
            RetryOf("IE_UpdateTraining", [](GymApi& gym) { return gym.IE_UpdateTraining(); }));
        co_return;
    }
    if (auto refusal = Refusal(request.Text())) {
        Log::Info("IE_UpdateTraining status: " + std::to_string(refusal->status));
        ShowText(refusal->message);
        if (!refusal->message.empty()) co_return;
    }
    Log::Info(app::ForLog(request.Text()));
    // The answer itself is only logged; the new remaining time comes from asking the server again.
    StartRoutine(IE_GetTime());
}

engine::Routine GymApi::IE_FinishTraining() {
    return Finish(std::nullopt);
}

engine::Routine GymApi::IE_FinishTraining(std::string sceneName) {
    return Finish(std::move(sceneName));
}

// Shared end of both IE_FinishTraining forms. The training state, the calories and the clock
// change only after a readable answer, so a failed request leaves the training in place for the
// retry.
engine::Routine GymApi::Finish(std::optional<std::string> sceneName) {
    engine::Ref<GymApi> self(this);
    auto request = ServerRequest::Awaited(
        WebRequest::Put(ServerRequest::Url(wire::kTrainingFinish), "1"), BearerAndJson());
    co_await request.Send();
    if (!self) co_return;
    auto answer = Failed(request) ? std::nullopt : Gym::ReadFinishTrainMessage(request.Text());
    if (!answer) {
        // An unread answer burns nothing here: the retry asks again.
        Log::Error("IE_FinishTraining: " +
                   (Failed(request) ? request.Error() : app::ForLog(request.Text())));
        ReportNotResponding(
            RetryOf("IE_FinishTraining", [](GymApi& gym) { return gym.IE_FinishTraining(); }));
        PlayMusic(false);
        co_return;
    }
    if (!sceneName) CloseGymMessage();
    if (auto* window = ExceptionsSystem::instance) {
        std::string text = kTrainFinishedText + std::to_string(answer->burnedCalories);
        // The presence of sceneName decides what the button does: load a scene or close the gym
        // message. The scene loaded is nextSceneName as it stands when the button is pressed.
        std::function<void()> ok = [self, later = sceneName.has_value()] {
            if (auto* gym = self.Get())
                later ? gym->LoadSceneAfterTraining() : gym->CloseGymMessage();
        };
        window->ShowMessage(text, true, Kind::Complete, ok, nullptr);
    }
    if (auto* worker = app::JSonWorker::instance) {
        auto& user = worker->EditUserInfo();
        // Held at zero: a balance of 300 with 450 burned becomes 0, not -150.
        user.caloriesBalance = std::max(0, user.caloriesBalance - answer->burnedCalories);
        ++worker->UserInfoStatus;
    }
    // Clearing the state also makes a late answer to IE_GetTime harmless, since that routine stops
    // when no training is set.
    if (UserEquipments) {
        UserEquipments->currentEquipment.reset();
        UserEquipments->training = false;
        UserEquipments->trainingTime = 0;
    }
    HideGyms();
    ShowTimerPanel(false);
    // A finish can arrive before the countdown ends; a clock left running would pass zero and send
    // a second one.
    clock_.Stop();
    ShowGym(0);
    PlayMusic(false);
}
