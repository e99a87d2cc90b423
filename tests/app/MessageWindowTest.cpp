// The message window: retry list, labels, button variants and the network checks.
#include "AppFixture.hpp"
#include "app/AppHooks.hpp"
#include "app/InternetAccessChecker.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/testing/FixtureServer.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/EventSystem.hpp"

namespace apptest {
namespace {

using engine::net::Reachability;
using engine::testing::Answer;
using engine::testing::FixtureServer;
using Kind = app::ExceptionsSystem::ExceptionType;

// Runs the whole app against a local server that answers just the two routes below, so a test can
// judge a retry by the requests that arrive. Each test starts with the splash screen open and a
// login already in the worker.
class MessageWindow : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        server.Route("GET", "/api/users/info", Answer{.body = R"({"username":"id","name":"Ann"})"});
        server.Route("PUT", "/api/statistics/update", Answer{.body = "{}"});
        Start(server.BaseUrl());
        // The login is handed straight to the worker, so no sign-in request is sent and the
        // request counts in the tests start from zero.
        app::LoginResponse login;
        login.access_token = "tok";
        Worker().SetLogin_data(login);
    }

    // Lists the requests in the order of the server's record. The query is part of each entry,
    // because two game-name requests differ only there: "?name=slots" against "?name=bingo".
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (auto& r : server.Requests())
            sent.push_back(r.path + (r.query.empty() ? "" : "?" + r.query));
        return sent;
    }

    // Forces the network state to "down". Online() clears the override instead of forcing "up",
    // which hands the answer back to the normal check.
    void Offline() { Reachability::SetOverride(false); }
    void Online() { Reachability::SetOverride(std::nullopt); }

    FixtureServer server;
};

// The retry list holds one entry per kind. Both calls fail under "IE_SendGameName", so the bingo
// retry replaces the slots one and a single request goes out after the click.
TEST_F(MessageWindow, TwoFailuresOfOneKindLeaveOnlyTheLaterRetry) {
    Offline();
    Worker().SendGameName("slots");
    Worker().SendGameName("bingo");
    Step(3);
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_SendGameName"});
    Online();
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    // The extra frames give a slots request that was wrongly kept time to arrive before the list
    // is compared.
    Step(5);
    EXPECT_EQ(Sent(), std::vector<std::string>{"/api/statistics/update?name=bingo"});
}

// Failures of different kinds each keep an entry, in the order they failed, and one click starts
// them all. The list must be empty afterwards, or the next click would send old requests again.
TEST_F(MessageWindow, FailuresOfTwoKindsRunInOrderFromOneRetryClick) {
    Offline();
    Worker().SendGameName("roulette");
    Worker().UpdateUserInfo();
    Step(3);
    EXPECT_EQ(Window().PendingRetryKinds(),
              (std::vector<std::string>{"IE_SendGameName", "IE_GetUserInfo"}));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Internet_Connection);
    EXPECT_EQ(PopupText(), app::kNoInternetText);
    Online();
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 2; }));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"/api/statistics/update?name=roulette",
                                                "/api/users/info"}));
    EXPECT_TRUE(Window().PendingRetryKinds().empty());

    // Each queued retry runs once: a later Retry runs only what failed since.
    Offline();
    Worker().SendGameName("slots");
    Step(3);
    Online();
    // Without this the two earlier requests would still count, and the wait for exactly one
    // request could not succeed.
    server.ClearRequests();
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    Step(5);
    EXPECT_EQ(Sent(), std::vector<std::string>{"/api/statistics/update?name=slots"});
}

// The first click comes while the network is still down. The retry leaves the list, fails and
// queues itself again, so the list holds one entry, not two, and the popup is open once more with
// nothing sent. Only the click after Online() reaches the server.
TEST_F(MessageWindow, ARetryThatFailsAgainQueuesAFreshOneAndOpensANewMessage) {
    Offline();
    Worker().UpdateUserInfo();
    Step(3);
    Click(*Window().SingleButton);
    Step(3);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Window().PendingRetryKinds(), std::vector<std::string>{"IE_GetUserInfo"});
    EXPECT_EQ(server.RequestCount(), 0u);
    Online();
    Click(*Window().SingleButton);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
}

// The kind and text are chosen when ServerNotRespond is called, from the network state at that
// moment: network up means the server is at fault, network down means the connection is. The empty
// braces pass no retry.
TEST_F(MessageWindow, TheServerNotRespondingTextDependsOnTheNetwork) {
    Window().ServerNotRespond({});
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Server_Connection);
    EXPECT_EQ(PopupText(), app::kNoServerText);
    Offline();
    Window().ServerNotRespond({});
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Internet_Connection);
    EXPECT_EQ(PopupText(), app::kNoInternetText);
}

TEST_F(MessageWindow, OnlyConnectionKindsReadRetryAndOkStillRunsTheRetries) {
    // Three kinds share AttentionObject, so the check in the loop compares pictures by pointer and
    // not by kind. For BingoNotFinishTrain, all three entries that hold this object expect it to
    // be active. A kind missing from this map expects every picture to be hidden.
    const std::map<Kind, engine::GameObject*> pictures = {
        {Kind::No_Internet_Connection, Window().No_Internet_ConnectionObject},
        {Kind::No_Server_Connection, Window().No_Server_ConnectionObject},
        {Kind::Rebet, Window().RebetObject},
        {Kind::No_Money, Window().No_MoneyObject},
        {Kind::Max_Calories, Window().Max_CaloriesObject},
        {Kind::Complete, Window().CompleteObject},
        {Kind::BingoNotFinishTrain, Window().AttentionObject},
        {Kind::SlotNotFinishTrain, Window().AttentionObject},
        {Kind::WatchAds, Window().AttentionObject},
    };
    // Walks the kinds by number, so the test depends on the order of the enum: 0 and 1 must stay
    // the two connection kinds that read Retry, while 2 to 10 read OK.
    for (int k = 0; k <= 10; ++k) {
        auto kind = static_cast<Kind>(k);
        SCOPED_TRACE(k);
        int runs = 0;
        // The lambda has no coroutine keyword, so its body runs to the end as soon as it is called
        // and it returns an empty routine. The counter therefore shows how often the window
        // started the retry.
        app::RetryRoutine retry{"Test", [&runs]() -> engine::Routine {
                                    ++runs;
                                    return {};
                                }};
        Window().ShowMessage("Message " + std::to_string(k), true, kind, retry);
        Step();
        EXPECT_TRUE(Window().PopusIsActive());
        bool retryLabel = k <= 1;
        EXPECT_EQ(Window().RetryObject->activeSelf(), retryLabel);
        EXPECT_EQ(Window().OkObject->activeSelf(), !retryLabel);
        EXPECT_TRUE(Window().oneButtonGroup->activeSelf());
        EXPECT_FALSE(Window().twoButtonGroup->activeSelf());
        auto shown = pictures.find(kind);
        for (auto& [other, picture] : pictures)
            EXPECT_EQ(picture->activeSelf(), shown != pictures.end() && picture == shown->second);
        EXPECT_EQ(PopupText(), "Message " + std::to_string(k));
        // Click returns after the handlers and one more frame have run, so the closed popup and
        // the counter can be checked at once. A count of 1 under an OK label shows that the label
        // does not decide whether the retry runs.
        Click(*Window().SingleButton);
        EXPECT_FALSE(PopupOpen());
        EXPECT_FALSE(Window().PopusIsActive());
        EXPECT_EQ(runs, 1);
    }
}

// Input may be locked when a failure is reported. The message has to switch the event system on
// again, or its own button could not be pressed.
TEST_F(MessageWindow, TheRetryVariantUnlocksInput) {
    app::ScenesController::instance->eventSystem->SetEnabled(false);
    Window().ShowMessage("x", true, Kind::No_Server_Connection);
    EXPECT_TRUE(InputEnabled());
}

// With two callbacks, the first belongs to the True button and the second to the False button.
// GoToGymButton has no callback of its own and runs the second.
TEST_F(MessageWindow, TheGoToGymButtonDoesWhatTheFalseButtonDoes) {
    int yes = 0, no = 0;
    Window().ShowMessage(
        "You reached max of kcalories! Go to gym or try again later!", false, Kind::GoToGym,
        [&] { ++yes; }, [&] { ++no; });
    Step();
    EXPECT_TRUE(Window().twoButtonGroup->activeSelf());
    EXPECT_TRUE(Window().GoToGymButton->gameObject().activeSelf());
    EXPECT_FALSE(Window().WatchAdsButton->gameObject().activeSelf());
    EXPECT_TRUE(Window().MessageText->gameObject().activeSelf());
    Click(*Window().GoToGymButton);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(PopupOpen());
    // Closing the window also puts the current kind back to None.
    EXPECT_EQ(Window().CurrentExceptionType, Kind::None);

    // The counters are not reset, so yes at 1 and no still at 1 show that the True button ran the
    // first callback alone.
    Window().ShowMessage(
        "again", false, Kind::GoToGym, [&] { ++yes; }, [&] { ++no; });
    Step();
    Click(*Window().TrueButton);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
}

// These kinds write their text to the timer label and hide the plain one. WatchAdsButton runs the
// second callback, the one the False button has in other messages; the first is null here because
// the True button is not pressed.
TEST_F(MessageWindow, TrainingMessagesShowTheTimerTextAndTheWatchAdsButton) {
    for (Kind kind : {Kind::BingoNotFinishTrain, Kind::SlotNotFinishTrain, Kind::WatchAds}) {
        SCOPED_TRACE(static_cast<int>(kind));
        int watched = 0;
        Window().ShowMessage("You need to finish training first!", false, kind, nullptr,
                             [&] { ++watched; });
        Step();
        EXPECT_TRUE(Window().MessageTextWithTimer->gameObject().activeSelf());
        EXPECT_FALSE(Window().MessageText->gameObject().activeSelf());
        EXPECT_EQ(Window().MessageTextWithTimer->text, "You need to finish training first!");
        EXPECT_EQ(app::ExceptionsSystem::TimerLabel, Window()._TimerLabel);
        EXPECT_TRUE(Window().AttentionObject->activeSelf());
        EXPECT_TRUE(Window().WatchAdsButton->gameObject().activeSelf());
        EXPECT_FALSE(Window().GoToGymButton->gameObject().activeSelf());
        Click(*Window().WatchAdsButton);
        EXPECT_EQ(watched, 1);
        EXPECT_FALSE(PopupOpen());
    }
    // Another two-button kind hides both extra buttons.
    Window().ShowMessage("done", false, Kind::Complete, nullptr, nullptr);
    // No frame is stepped first: ShowMessage itself sets which buttons are active.
    EXPECT_FALSE(Window().WatchAdsButton->gameObject().activeSelf());
    EXPECT_FALSE(Window().GoToGymButton->gameObject().activeSelf());
}

// In the two-button form a single routine goes to the True button. The False button only closes
// the window, and the count staying at 1 shows that the first message's routine is not run again.
TEST_F(MessageWindow, TheTwoButtonRetryVariantStartsTheRoutineFromTheTrueButton) {
    int runs = 0;
    Window().ShowMessage("Session Not Ended", false, Kind::No_Server_Connection,
                         app::RetryRoutine{"Test", [&runs]() -> engine::Routine {
                                               ++runs;
                                               return {};
                                           }});
    Step();
    Click(*Window().TrueButton);
    EXPECT_EQ(runs, 1);
    Window().ShowMessage("again", false, Kind::No_Server_Connection);
    Step();
    Click(*Window().FalseButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(MessageWindow, ReconnectWaitsTheTimeOutThenRunsTheRoutine) {
    bool ran = false;
    Window().StartRoutine(Window().Reconnect({"Test", [&ran]() -> engine::Routine {
                                                  ran = true;
                                                  return {};
                                              }}));
    // Steps of 0.1 s bring the clock to 9.9 s with nothing run, then to 10.2 s, by which time the
    // routine must have run. The wait must end between these two points.
    loop->RunFor(9.9, 0.1);
    EXPECT_FALSE(ran);
    loop->RunFor(0.3, 0.1);
    EXPECT_TRUE(ran);
}

// Does not start the app in SetUp, unlike MessageWindow, so a test can cut the network before
// Start.
class OfflineStart : public AppFixture {};

TEST_F(OfflineStart, ShowsTheNoInternetMessageAtOnceAndItsButtonOnlyCloses) {
    FixtureServer server;
    Reachability::SetOverride(false);
    // Must exist before Start, since the line it looks for is logged during start-up.
    engine::testing::LogCapture log;
    Start(server.BaseUrl());
    ASSERT_TRUE(PopupOpen());
    EXPECT_TRUE(log.Contains("Lost Connection"));
    EXPECT_EQ(Window().CurrentExceptionType, Kind::No_Internet_Connection);
    EXPECT_EQ(PopupText(), app::kNoInternetText);
    EXPECT_TRUE(Window().RetryObject->activeSelf());
    // No request has failed yet, so there is nothing to retry and the button merely closes the
    // message, even though it reads Retry.
    EXPECT_TRUE(Window().PendingRetryKinds().empty());
    Click(*Window().SingleButton);
    EXPECT_FALSE(PopupOpen());
    Step(10);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(server.RequestCount(), 0u);

    // Network back: a new check shows nothing.
    Reachability::SetOverride(true);
    Window().CheckNetwork();
    Step();
    EXPECT_FALSE(PopupOpen());
}

// Without a network the button state is ignored and the video alone decides. With a network,
// either a loaded video or a clickable button is enough for the "loaded" status: {true, false,
// true} gives AvailableConnectionLoadedVideo.
TEST(NetworkChecks, TheRewardStatusCombinesNetworkVideoAndButton) {
    using Checker = Project::Ad::OnButtonInternetChecker;
    using Status = Checker::ButtonStatus;
    struct Case {
        bool network, video, interactable;
        Status status;
    };
    for (Case c : {Case{false, false, false, Status::NoConnectionNoVideo},
                   Case{false, false, true, Status::NoConnectionNoVideo},
                   Case{false, true, false, Status::NoConnectionLoadedVideo},
                   Case{true, true, false, Status::AvailableConnectionLoadedVideo},
                   Case{true, false, true, Status::AvailableConnectionLoadedVideo},
                   Case{true, false, false, Status::AvailableConnectionNoVideo}})
        EXPECT_EQ(Checker::StatusOf(c.network, c.video, c.interactable), c.status);
}

TEST_F(MessageWindow, TheRewardStatusLineShowsItsTexts) {
    auto& object = engine::GameObject::CreateWith<engine::RectTransform>("RewardStatus");
    auto& label = object.AddComponent<engine::Text>();
    // Set before the checker first runs, because the checker puts this text back once a video is
    // ready.
    label.text = "Watch a video for coins";
    auto& marker = engine::GameObject::Create("Loading");
    auto& checker = object.AddComponent<Project::Ad::OnButtonInternetChecker>();
    checker.label = &label;
    checker.loadingObject = &marker;
    checker.connectionIsNotAvailableText = "No connection";
    checker.connectionAvailableVideoLoadingText = "Video loading";
    loop->RunFor(0.1);
    // No advert system yet: no video, so the video is loading.
    EXPECT_EQ(label.text, "Video loading");
    EXPECT_TRUE(marker.activeSelf());
    app::AppHooks::IsRewardedVideoReady = [] { return true; };
    loop->RunFor(0.1);
    EXPECT_EQ(label.text, "Watch a video for coins");
    EXPECT_FALSE(marker.activeSelf());
    Offline();
    // Dropping the hook takes the video away again, so this is the case with neither network nor
    // video.
    app::AppHooks::IsRewardedVideoReady.Reset();
    loop->RunFor(0.1);
    EXPECT_EQ(label.text, "No connection");

    auto& checkerObject = engine::GameObject::Create("Checker");
    auto& access = checkerObject.AddComponent<app::InternetAccessChecker>();
    access.errorText = &label;
    // Starts empty so that "not called" differs from false. The answer is checked with no frame in
    // between, so the callback must run inside CheckAccessInternet.
    std::optional<bool> answer;
    access.CheckAccessInternet([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, false);
    EXPECT_EQ(label.text, "");
    Online();
    access.CheckAccessInternet([&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, true);
}

}  // namespace
}  // namespace apptest
