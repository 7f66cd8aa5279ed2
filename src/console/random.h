// The pseudo-random generator: the same sequence for the same seed with every
// compiler and standard library (no std:: distributions).
#pragma once

#include <cstdint>

class Random {
public:
    // The seed is mixed first: neighbouring seeds (the clock gives many) must
    // not give the same sequence shifted by one draw.
    void seed(std::int64_t seed) { state_ = mix(static_cast<std::uint64_t>(seed)); }

    // Uniform in [0, 1), 53 bits (splitmix64).
    double next_unit() { return static_cast<double>(mix(state_ += GAMMA) >> 11) * (1.0 / 9007199254740992.0); }

private:
    static constexpr std::uint64_t GAMMA = 0x9E3779B97F4A7C15ull;
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_ = 1;
};
