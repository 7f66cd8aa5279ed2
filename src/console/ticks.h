// The PC system timer: its ticks (about 18.2 a second) as they fall on the
// monotonic clock, and seconds as a whole number of ticks.
#pragma once

#include <cstdint>

// The PC timer's input clock; the system timer ticks once per 65536 of its cycles.
inline constexpr std::int64_t TIMER_HZ = 1193182;
// System timer ticks per second (1193182 / 65536).
inline constexpr double TICKS_PER_SECOND = 18.20648193359375;

// Number of timer ticks in `seconds`, rounded half to even.
std::int64_t seconds_to_ticks(double seconds);

// The tick that monotonic microsecond `us` falls in.
std::int64_t tick_of(std::int64_t us);

// The first microsecond that belongs to tick `k`.
std::int64_t tick_start_us(std::int64_t k);
