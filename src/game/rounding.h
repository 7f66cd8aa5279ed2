// Rounding of a fractional value to a whole number: to the nearest integer,
// a value exactly halfway going to the even neighbour.
#pragma once

#include <cmath>

// Independent of the floating-point rounding mode in force.
inline double round_half_even(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;  // exact for every finite double
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}
