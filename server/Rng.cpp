#include "server/Rng.hpp"

namespace server {

Rng::Rng(std::optional<uint64_t> seed) {
    if (seed) {
        engine_.seed(*seed);
    } else {
        std::random_device device;
        std::seed_seq sequence{device(), device(), device(), device()};
        engine_.seed(sequence);
    }
}

int Rng::Int(int low, int highExclusive) {
    if (highExclusive <= low) return low;
    return std::uniform_int_distribution<int>(low, highExclusive - 1)(engine_);
}

}  // namespace server
