/*
 * Turns text into on-screen log lines, either directly through ShowLog or by way of a static
 * one-message slot that a routine polls each frame. The slot holds one text, so a second message
 * set before the next poll replaces the first.
 */
#include "ui/LogsController.hpp"

#include "engine/ui/Text.hpp"

namespace Project::Utilities {

void LogsController::OnEnable() {
    // Stopping the old routine first keeps a repeated enable from leaving two of them polling.
    watcher_.Stop();
    watcher_ = StartRoutine(ShowMessages());
}

engine::Routine LogsController::ShowMessages() {
    for (;;) {
        if (!message.empty()) {
            const std::string text = std::move(message);
            // A moved-from string has no guaranteed content, so it is emptied explicitly;
            // otherwise the same line could show again next frame.
            message.clear();
            ShowLog(text);
        }
        co_await engine::NextFrame{};
    }
}

engine::GameObject* LogsController::ShowLog(const std::string& text) {
    if (!lineTemplate) return nullptr;
    engine::GameObject& line = engine::Instantiate(lineTemplate, &transform());
    if (auto* label = line.GetComponentInChildren<engine::Text>(true)) label->text = text;
    line.transform().SetAsFirstSibling();
    return &line;
}

void Log::ShowLog(const std::string& text) {
    if (label) label->text = text;
}

}  // namespace Project::Utilities
