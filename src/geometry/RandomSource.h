// RandomSource: the draws the explosion needs; SeededRandomSource is a reproducible default.
// Integers come from [lo, hi), floats from [lo, hi] with both ends reachable.
#pragma once
#include <cstdint>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int lo, int hi) = 0;
    virtual float Range(float lo, float hi) = 0;
};

class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(uint64_t seed = 1) : state(seed) {}
    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;

private:
    uint64_t Next();
    uint64_t state;
};
