#pragma once
// The game's uniform random numbers: one seedable generator (PCG32) whose
// draws are the same on every platform and standard library for a seed.

#include <cstdint>

namespace tv {

class Random {
public:
    explicit Random(uint64_t seed = kDefaultSeed) { this->seed(seed); }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed(uint64_t seed);

    // The next 32 raw bits.
    uint32_t next();

    // A float in [a, b], both ends included; the order of a and b does not matter.
    float range(float a, float b);
    // An int in [a, b), b excluded; a when b <= a.
    int range(int a, int b);

    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

private:
    uint64_t state_ = 0;
};

} // namespace tv
