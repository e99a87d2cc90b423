/*
 * Hands out random 64-bit values from a 256-byte block, 32 values to a block. Refill fills the
 * block when it is used up, from the system source or, with a seed, from a key that changes each
 * time. Int builds on operator() to draw from a range.
 */
#include "server/Rng.hpp"

#include <sodium.h>

#include <cstring>

#include "server/SecureRandom.hpp"

namespace server {

Rng::Rng(std::optional<uint64_t> seed, std::string_view purpose) {
    SecureRandom::Init();
    // Marks the block as used up, so the first draw calls Refill.
    used_ = block_.size();
    if (!seed) return;
    seeded_ = true;
    unsigned char bytes[8];
    // Shifting takes the lowest byte first whatever the machine's byte order, so a seed gives the
    // same key everywhere.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(*seed >> (8 * i));
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, key_.size());
    crypto_generichash_update(&state, bytes, sizeof bytes);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(purpose.data()),
                              purpose.size());
    crypto_generichash_final(&state, key_.data(), key_.size());
}

Rng::~Rng() {
    sodium_memzero(key_.data(), key_.size());
    sodium_memzero(block_.data(), block_.size());
}

void Rng::Refill() {
    if (!seeded_) {
        randombytes_buf(block_.data(), block_.size());
    } else {
        // The first 32 bytes become the next key, so no earlier block can be recomputed
        // from the state that remains.
        std::array<unsigned char, 32 + 256> stream;
        static_assert(sizeof(stream) == 32 + sizeof(block_));
        randombytes_buf_deterministic(stream.data(), stream.size(), key_.data());
        std::memcpy(key_.data(), stream.data(), key_.size());
        std::memcpy(block_.data(), stream.data() + key_.size(), block_.size());
        sodium_memzero(stream.data(), stream.size());
    }
    used_ = 0;
}

Rng::result_type Rng::operator()() {
    if (used_ + sizeof(result_type) > block_.size()) Refill();
    result_type value;
    std::memcpy(&value, block_.data() + used_, sizeof value);
    used_ += sizeof value;
    return value;
}

int Rng::Int(int low, int highExclusive) {
    if (highExclusive <= low) return low;
    // Widened before subtracting, since the span from -2000000000 to 2000000000 does not fit an
    // int.
    uint64_t range = uint64_t(int64_t(highExclusive) - int64_t(low));
    // Values below 2^64 mod range would make the low results a little likelier.
    uint64_t threshold = (0 - range) % range;
    uint64_t value;
    // For the 37 roulette numbers the threshold is 12: values 0 to 11 are drawn again, and the
    // count of those left is a multiple of 37.
    do {
        value = (*this)();
    } while (value < threshold);
    return int(int64_t(low) + int64_t(value % range));
}

}  // namespace server
