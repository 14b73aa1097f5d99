// Random: the seeded random source; integer draws exclude the upper bound, float draws include both ends.
#pragma once
#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Integer in [lo, hi); answers lo when hi <= lo.
    int Range(int lo, int hi);
    // Float in [lo, hi], both ends reachable.
    float Range(float lo, float hi);
    float Value() { return Range(0.0f, 1.0f); }

private:
    uint64_t s[4] = {};
};
