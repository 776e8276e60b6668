// The show's tick clock: ticks since it was started, read from a counter.
#pragma once

#include <cstdint>

#include "counter.hpp"
#include "show/timing.hpp"

namespace tavir {

class TickClock {
public:
    // The moment of construction is tick 0.
    explicit TickClock(Counter& counter) : counter_(counter), start_(counter.read()) {}

    Ticks now() { return ticks_between(start_, counter_.read()); }

    // Counts from now until the clock shows the next tick.
    uint64_t counts_to_next_tick() {
        const uint64_t now_count = counter_.read();
        return tick_start_count(start_, ticks_between(start_, now_count) + 1) - now_count;
    }

private:
    Counter& counter_;
    uint64_t start_;
};

}  // namespace tavir
