#pragma once
// Utilities: delayed calls and list mixing.
//   Utilities::Invoke(owner, action, delay)      runs action after `delay` seconds
//                                                of game time, unless `owner` is
//                                                destroyed or deactivated first
//   InvokeWithArguments::Invoke(owner, action, delay, args...)   the same with
//                                                arguments (copied now)
//   Utilities::MixList(list)                     from the last position down to 1,
//                                                swaps it with a position drawn from
//                                                the whole list (shared generator)
#include <cstddef>
#include <functional>
#include <iterator>
#include <tuple>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Random.hpp"

namespace Project::Utilities {

struct Utilities {
    static engine::RoutineHandle Invoke(engine::Component& owner, std::function<void()> action,
                                        float delay);

    template <class List>
    static void MixList(List& list) {
        const auto n = static_cast<int>(std::size(list));
        for (int i = n - 1; i >= 1; --i) {
            using std::swap;
            swap(list[i], list[engine::Random::Range(0, n)]);
        }
    }
};

struct InvokeWithArguments {
    template <class... Args, class... Given>
    static engine::RoutineHandle Invoke(engine::Component& owner,
                                        std::function<void(Args...)> action, float delay,
                                        Given&&... args) {
        if (!action) return {};
        return Utilities::Invoke(
            owner,
            [action = std::move(action), saved = std::make_tuple(std::forward<Given>(args)...)] {
                std::apply(action, saved);
            },
            delay);
    }
};

}  // namespace Project::Utilities
