// SeededRandomSource: splitmix64, so one seed fixes every draw on every platform.
#include "geometry/RandomSource.h"

uint64_t SeededRandomSource::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SeededRandomSource::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // rejection keeps the draw unbiased
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float SeededRandomSource::Range(float lo, float hi) {
    // 24 bits over 2^24 - 1 steps, so hi itself is drawn too.
    const auto bits = static_cast<uint32_t>(Next() >> 40);
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}
