#pragma once
// WeightedChanceExecutor<T>: draws one of its values by weight. Execute takes
// r uniformly from 0 to RatioSum − 1 and walks the list subtracting each
// weight; the first pair that takes r below 0 is the result. An empty list
// (or one whose weights add up to nothing) has no result, with the line
// "Something went wrong during gneration". Seeded from the clock unless
// given a seed; ExecuteWith takes r from the caller.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

template <class T>
class WeightedChanceExecutor {
public:
    using Pair = std::pair<int, T>;

    static constexpr const char* kEmpty = "Something went wrong during gneration";

    std::vector<Pair> Chances;

    WeightedChanceExecutor()
        : random_(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}
    explicit WeightedChanceExecutor(uint64_t seed) : random_(seed) {}

    void AddParameter(Pair pair) { Chances.push_back(std::move(pair)); }
    void ClearChances() { Chances.clear(); }
    int RatioSum() const {
        int sum = 0;
        for (const auto& pair : Chances) sum += pair.first;
        return sum;
    }

    std::optional<T> Execute() {
        int sum = RatioSum();
        if (sum <= 0) return ExecuteWith(0);
        return ExecuteWith(std::uniform_int_distribution<int>(0, sum - 1)(random_));
    }

    std::optional<T> ExecuteWith(int r) const {
        for (const auto& [weight, value] : Chances) {
            r -= weight;
            if (r < 0) return value;
        }
        engine::Log::Error(kEmpty);
        return std::nullopt;
    }

private:
    std::mt19937_64 random_;
};
