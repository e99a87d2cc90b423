#pragma once
// Rng: a generator of the server's draws. Its bits come from ChaCha20, so no
// run of outputs tells a watcher the ones that follow: with a seed, from
// libsodium's randombytes_buf_deterministic, rekeyed from its own output after
// every block, so a seed makes a run reproducible; without one, straight from
// the system's cryptographic source. Every game outcome comes from one Rng
// and visible guest names from another, so the names show nothing of the
// games. Not thread-safe: the server holds each under a lock while it draws.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace server {

class Rng {
public:
    using result_type = uint64_t;

    // No seed: from the system's source. `purpose` keeps the generators of one seed
    // (the games', the names') apart.
    explicit Rng(std::optional<uint64_t> seed = std::nullopt, std::string_view purpose = "games");
    ~Rng();
    Rng(const Rng&) = delete;
    Rng& operator=(const Rng&) = delete;

    // Uniform in [low, highExclusive), without modulo bias; `low` when the range is empty.
    int Int(int low, int highExclusive);

    // 64 uniform bits. Rng is a uniform random bit generator for <random>'s distributions.
    result_type operator()();
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    Rng& Engine() { return *this; }

private:
    void Refill();

    bool seeded_ = false;
    std::array<unsigned char, 32> key_{};
    std::array<unsigned char, 256> block_{};
    size_t used_ = 0;
};

}  // namespace server
