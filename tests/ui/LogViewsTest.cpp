/*
 * Checks two views of log text: a list that takes its lines from a static message, and a label
 * that shows the latest engine log line. The list picks the message up in its per-frame routine
 * and empties it, while ShowLog adds a line directly. The label changes at once for lines logged
 * on the frame thread, but lines from other threads wait for the next frame. Both views stop while
 * disabled.
 */
#include <thread>

#include "UiFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "ui/ErrorLogsDisplayer.hpp"
#include "ui/LogsController.hpp"

namespace uitest {
namespace {

using Project::Utilities::ErrorLogsDisplayer;
using Project::Utilities::LogsController;

class LogViewsTest : public UiTest {
protected:
    LogsController& Controller() {
        auto& list = engine::ui::MakeRect(root(), "Logs", UiRect::Fill());
        auto& controller = list.gameObject().AddComponent<LogsController>();
        // The controller calls this for a new line and passes the parent to build it under. The
        // label inside is what LineText reads back.
        controller.lineTemplate = [](engine::Transform* parent) -> engine::GameObject& {
            auto& line = engine::ui::MakeRect(*parent, "Line", UiRect::Centered({}, {400, 30}));
            engine::ui::MakeText(line, "Label", UiRect::Fill(), "");
            return line.gameObject();
        };
        return controller;
    }
    static std::string LineText(engine::Transform& list, int index) {
        return list.GetChild(index)->gameObject().GetComponentInChildren<engine::Text>()->text;
    }

    // Keeps the label in the fixture, so a test can read the shown text without going through the
    // displayer.
    ErrorLogsDisplayer& Displayer() {
        label = &engine::ui::MakeText(root(), "Errors", UiRect::Fill(), "");
        auto& displayer = label->gameObject().AddComponent<ErrorLogsDisplayer>();
        displayer.label = label;
        return displayer;
    }
    engine::Text* label = nullptr;
};

// The third frame finds the message already emptied and adds nothing, so two lines remain. New
// lines go in at index 0 and push older ones down.
TEST_F(LogViewsTest, TheStaticMessageIsShownOnceNewestFirst) {
    auto& controller = Controller();
    LogsController::message = "first";
    Step();
    LogsController::message = "second";
    Step();
    Step();
    auto& list = controller.transform();
    ASSERT_EQ(list.childCount(), 2);
    EXPECT_EQ(LineText(list, 0), "second");
    EXPECT_EQ(LineText(list, 1), "first");
    EXPECT_TRUE(LogsController::message.empty());

    controller.ShowLog("now");
    EXPECT_EQ(LineText(list, 0), "now");
}

TEST_F(LogViewsTest, ADisabledControllerLeavesTheMessageAndNoTemplateShowsNothing) {
    auto& controller = Controller();
    controller.gameObject().SetActive(false);
    LogsController::message = "waiting";
    Step(2);
    EXPECT_EQ(LogsController::message, "waiting");
    controller.gameObject().SetActive(true);
    EXPECT_TRUE(LogsController::message.empty());  // the routine runs at once when enabled
    EXPECT_EQ(controller.transform().childCount(), 1);

    // This disables only the component while its object stays active. The outcome is the same as
    // above: the message waits and is shown as soon as the component is enabled.
    controller.SetEnabled(false);
    LogsController::message = "while disabled";
    Step();
    EXPECT_EQ(LogsController::message, "while disabled");
    controller.SetEnabled(true);
    EXPECT_EQ(controller.transform().childCount(), 2);

    // Without a template no line can be built, so ShowLog returns null and the child count stays
    // at 2.
    controller.lineTemplate = nullptr;
    EXPECT_EQ(controller.ShowLog("lost"), nullptr);
    LogsController::message = "kept out";
    Step();
    EXPECT_EQ(controller.transform().childCount(), 2);
}

// A new entry replaces the label's text and is not appended. The plain line is ignored and does
// not clear the error shown before it. Nothing follows "in" because these lines carry no origin
// text.
TEST_F(LogViewsTest, ErrorViewShowsErrorsAndWarningsButNotPlainLines) {
    Displayer();
    engine::Log::Error("No_Server_Connection");
    EXPECT_EQ(label->text, "-----\nError: No_Server_Connection in -----\n");
    engine::Log::Info("Enter state: Menu");
    EXPECT_EQ(label->text, "-----\nError: No_Server_Connection in -----\n");
    engine::Log::Warning("burp 3");
    EXPECT_EQ(label->text, "-----\nWarning: burp 3 in -----\n");
}

TEST_F(LogViewsTest, ErrorViewFilterAndExcludedWords) {
    auto& displayer = Displayer();
    displayer.logsFilter = Project::Utilities::LogKinds::Info;
    // Every string contains the empty string, so an empty word has to be skipped or it would
    // exclude everything; "Escape" getting through shows that it is.
    displayer.excludeWithWords = {"", "heartbeat"};
    engine::Log::Error("dropped by the filter");
    EXPECT_EQ(label->text, "");
    engine::Log::Info("heartbeat sent");
    EXPECT_EQ(label->text, "");
    engine::Log::Info("Escape");
    EXPECT_EQ(label->text, "-----\nLog: Escape in -----\n");
    EXPECT_FALSE(displayer.Passes(engine::LogLevel::Warning, "x", ""));
    // The level and the message both pass here; the excluded word is found in the third argument.
    EXPECT_FALSE(displayer.Passes(engine::LogLevel::Info, "x", "in heartbeat()"));
}

TEST_F(LogViewsTest, ErrorViewShowsLinesOfOtherThreadsOnTheFrameThreadAndStopsWhenDisabled) {
    auto& displayer = Displayer();
    // Joining guarantees that the line has been logged before the label is read, so the empty text
    // shows that it is waiting for a frame.
    std::thread([] { engine::Log::Error("transport failed"); }).join();
    EXPECT_EQ(label->text, "");
    Step();
    EXPECT_EQ(label->text, "-----\nError: transport failed in -----\n");

    displayer.SetEnabled(false);
    engine::Log::Error("after");
    std::thread([] { engine::Log::Error("after, elsewhere"); }).join();
    Step();
    EXPECT_EQ(label->text, "-----\nError: transport failed in -----\n");
    // The label lives on the same object as the displayer. A log line after this must no longer
    // reach either of them.
    engine::Destroy(displayer.gameObject());
    Step();
    engine::Log::Error("after destruction");
}

}  // namespace
}  // namespace uitest
