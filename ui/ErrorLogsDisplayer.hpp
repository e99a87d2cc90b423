#pragma once
// ErrorLogsDisplayer: shows the latest log line that passes its filter in
// `label`, as "-----\n{kind}: {text} in {stack trace}-----\n" (the engine's
// log carries no stack trace, so that part is empty).
//
// While enabled it listens to every log line. A line passes when all bits of
// its kind are in `logsFilter` (Error 1, Warning 2, Info 4; by default 3:
// errors and warnings) and neither its text nor its stack trace contains a
// word of `excludeWithWords`. Lines logged on another thread (the network
// transport, the embedded server) are shown in the next Update on the frame
// thread; lines of the frame thread at once.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

namespace engine {
class Text;
}

namespace Project::Utilities {

enum LogKinds : int { Error = 1, Warning = 2, Info = 4 };

class ErrorLogsDisplayer : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::vector<std::string> excludeWithWords;
    int logsFilter = LogKinds::Error | LogKinds::Warning;

    static int KindOf(engine::LogLevel level);
    static const char* KindName(engine::LogLevel level);
    // Whether the filter lets a line through.
    bool Passes(engine::LogLevel level, const std::string& text,
                const std::string& stackTrace) const;
    void HandleLog(engine::LogLevel level, const std::string& text, const std::string& stackTrace);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void Update() override;

private:
    struct Pending;
    std::shared_ptr<Pending> pending_;
    int listener_ = 0;
    std::thread::id frameThread_;
};

}  // namespace Project::Utilities
