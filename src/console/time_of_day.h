// The time of day as the PC clock gives it, read once at start-up for the seed.
#pragma once

struct TimeOfDay {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int hundredths = 0;  // 0..99
};
