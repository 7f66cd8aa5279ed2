// Timer ticks on the monotonic clock, in exact integer arithmetic.
#include "console/ticks.h"

#include <cmath>

namespace {

__extension__ typedef __int128 Wide;

constexpr std::int64_t TICK_DIVISOR = 65536;  // one tick per 65536 clocks
constexpr std::int64_t US = 1000000;

}  // namespace

std::int64_t seconds_to_ticks(double seconds) {
    return static_cast<std::int64_t>(std::nearbyint(seconds * TICKS_PER_SECOND));
}

std::int64_t tick_of(std::int64_t us) {
    return static_cast<std::int64_t>(Wide{us} * TIMER_HZ / (Wide{TICK_DIVISOR} * US));
}

std::int64_t tick_start_us(std::int64_t k) {
    const Wide num = Wide{k} * TICK_DIVISOR * US;
    return static_cast<std::int64_t>((num + TIMER_HZ - 1) / TIMER_HZ);
}
