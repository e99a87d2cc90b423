#pragma once
// Random numbers. Random is the program's shared generator (seeded by
// --seed for reproducible games); RandomGenerator is a seeded generator of its
// own; CryptoRandom draws from the operating system for anything that must not
// be guessed. Integer ranges exclude the top, float ranges include both ends.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 5489u) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();  // 0 … 1, both included
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

class Random {
public:
    static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Shared().Range(minInclusive, maxInclusive);
    }
    static float Value() { return Shared().Value(); }
    static void Seed(uint64_t seed) { Shared().Seed(seed); }
    static RandomGenerator& Shared();
};

class CryptoRandom {
public:
    static void Fill(void* buffer, size_t size);
    static uint64_t Next();
    static std::string UrlSafeToken(size_t bytes);  // base64url without padding
};

}  // namespace engine
