/*
 * Draws game numbers from a seeded 64-bit Mersenne Twister, and unguessable bytes, integers and
 * text tokens from the operating system through getrandom.
 */
#include "engine/core/Random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace engine {

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns its lower bound without advancing the engine.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float RandomGenerator::Value() {
    // 24 bits of mantissa, divided so that both 0 and 1 can come out.
    constexpr uint64_t kSteps = (1u << 24);
    // Remainders run from 0 to 16777216, all exact as floats; 8388608 gives 0.5.
    return static_cast<float>(engine_() % (kSteps + 1)) / static_cast<float>(kSteps);
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator{std::random_device{}()};
    return generator;
}

void CryptoRandom::Fill(void* buffer, size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so the loop continues
        // from where it got to.
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed");
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
}

uint64_t CryptoRandom::Next() {
    uint64_t value;
    Fill(&value, sizeof value);
    return value;
}

std::string CryptoRandom::UrlSafeToken(size_t bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string raw(bytes, '\0');
    Fill(raw.data(), raw.size());
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : raw) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // Pads the last bits with zeros on the right: the single byte 0xFF gives index 63, then 48, so
    // "_w".
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63];
    return out;
}

}  // namespace engine
