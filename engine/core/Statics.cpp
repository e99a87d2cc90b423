/*
 * Keeps reset callbacks and runs them in the order registered; the list is kept, so resets can be
 * repeated.
 */
#include "engine/core/Statics.hpp"

#include <vector>

namespace engine {
namespace {
// Built on first use, so registration works during static initialisation, whatever the order.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void Statics::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
