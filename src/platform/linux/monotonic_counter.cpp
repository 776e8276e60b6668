/*
 * Converts between the kernel's monotonic clock and show counts, in both directions with integers,
 * rounding down.
 */
#include "monotonic_counter.hpp"

#include <ctime>

#include "core/show/timing.hpp"

namespace tavir {

uint64_t MonotonicCounter::read() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Split so the product cannot overflow for any uptime.
    const uint64_t seconds = static_cast<uint64_t>(now.tv_sec);
    const uint64_t nanoseconds = static_cast<uint64_t>(now.tv_nsec);
    return seconds * counter_rate + nanoseconds * counter_rate / 1000000000u;
}

void MonotonicCounter::wait(uint64_t counts) {
    // Multiplying first keeps fractions of a second; the product fits 64 bits up to about 18.4
    // billion counts.
    const uint64_t nanoseconds = counts * 1000000000u / counter_rate;
    timespec pause{static_cast<time_t>(nanoseconds / 1000000000u), static_cast<long>(nanoseconds % 1000000000u)};
    nanosleep(&pause, nullptr);
}

}  // namespace tavir
