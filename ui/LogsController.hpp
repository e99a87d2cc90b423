#pragma once
// On-screen log views.
//
// LogsController: a list of log lines under its object. Any code may set the
// static `message`; while the controller is enabled, a routine shows a
// non-empty message once per frame and empties it. ShowLog(text) shows a line
// at once: a copy of `lineTemplate` under the controller, its first Text set
// to the text, placed first among its siblings (newest on top). Without a
// template nothing is shown.
//
// Log: a single label; ShowLog(text) puts the text in it.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"

namespace engine {
class Text;
}

namespace Project::Utilities {

class LogsController : public engine::Component {
public:
    static inline std::string message;
    engine::Prefab lineTemplate;

    // The line made, or nullptr without a template.
    engine::GameObject* ShowLog(const std::string& text);

    void OnEnable() override;
    void OnDisable() override { watcher_.Stop(); }

private:
    engine::Routine ShowMessages();

    engine::RoutineHandle watcher_;

    static inline engine::StaticReset reset_{[] { message.clear(); }};
};

class Log : public engine::Component {
public:
    engine::Text* label = nullptr;

    void ShowLog(const std::string& text);
};

}  // namespace Project::Utilities
