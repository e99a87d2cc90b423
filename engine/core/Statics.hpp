#pragma once
// Statics: one reset list for every static `instance` and static state of the
// program, so a test (or the long-pause restart) can return the process to a
// fresh start. A class registers its reset once, at static initialisation:
//
//   static inline engine::StaticReset reset_{[] { instance = nullptr; }};
#include <functional>

namespace engine {

class Statics {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::Register(std::move(reset)); }
};

}  // namespace engine
