#include "platform/counter.hpp"

#include <ctime>

namespace tavir {

uint64_t MonotonicCounter::read() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Split so the product cannot overflow for any uptime.
    const uint64_t seconds = static_cast<uint64_t>(now.tv_sec);
    const uint64_t nanoseconds = static_cast<uint64_t>(now.tv_nsec);
    return seconds * counter_rate + nanoseconds * counter_rate / 1000000000u;
}

}  // namespace tavir
