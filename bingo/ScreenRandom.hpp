#pragma once
// ScreenRandom: the bingo screen's own random generator. Cards, draws and
// ball looks all take from it, so one seed replays a whole game. The screen
// seeds it when it opens with the next value of the program's shared
// generator, which --seed seeds: the same run of screens replays the same game.
#include "engine/core/Random.hpp"

namespace Bingo {

class ScreenRandom {
public:
    static engine::RandomGenerator& Get() {
        static engine::RandomGenerator generator;
        return generator;
    }
    static int Range(int minInclusive, int maxExclusive) {
        return Get().Range(minInclusive, maxExclusive);
    }
    static void SeedAtOpen() { Get().Seed(engine::Random::Shared().Engine()()); }
};

}  // namespace Bingo
