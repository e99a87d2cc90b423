#pragma once
// Rng: the game generator. Every random game outcome of the server comes from
// one Rng, so a seed makes a run reproducible. Not thread-safe: the server
// holds it under a lock while a rule draws from it.
#include <cstdint>
#include <optional>
#include <random>

namespace server {

class Rng {
public:
    // No seed: seeded from the system's entropy source.
    explicit Rng(std::optional<uint64_t> seed = std::nullopt);

    // Uniform in [low, highExclusive); `low` when the range is empty.
    int Int(int low, int highExclusive);
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

}  // namespace server
