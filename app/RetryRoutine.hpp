#pragma once
// RetryRoutine: a failed request handed to the message window — the kind of
// request routine (its name, e.g. "IE_GetUserInfo") and a maker of a fresh
// instance of it with the same arguments. The retry list keeps one per kind.
#include <functional>
#include <string>

#include "engine/core/Routine.hpp"

namespace app {

struct RetryRoutine {
    std::string kind;
    std::function<engine::Routine()> make;

    explicit operator bool() const { return static_cast<bool>(make); }
};

}  // namespace app
