// Random.h: a seedable random source and two-dimensional Perlin noise.
#pragma once

#include <cstdint>

namespace ovelka {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();

private:
    uint64_t Next();
    uint64_t _state[2];
};

// Classic gradient noise, scaled so that values lie in about [0, 1]; integer points give 0.5.
float PerlinNoise(float x, float y);

}  // namespace ovelka
