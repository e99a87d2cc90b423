#pragma once
// Optional<T>: a scene value that can be switched off. Made with a value it is
// enabled; made empty it is not (and holds T's default).
#include <utility>

namespace Project::Utilities {

template <class T>
struct Optional {
    bool enabled = false;
    T value{};

    Optional() = default;
    Optional(T initial) : enabled(true), value(std::move(initial)) {}
    Optional(bool enabled_, T value_) : enabled(enabled_), value(std::move(value_)) {}
};

}  // namespace Project::Utilities
