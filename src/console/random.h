// The pseudo-random generator: the same sequence for the same seed with every
// compiler and standard library (no std:: distributions).
#pragma once

#include <cstdint>

class Random {
public:
    void seed(std::int64_t seed) { state_ = static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1; }

    // Uniform in [0, 1), 53 bits (splitmix64).
    double next_unit() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t state_ = 1;
};
