// The counter the tick clock reads.
#pragma once

#include <cstdint>

namespace tavir {

// Monotonic, counter_rate (show/timing.hpp) counts a second.
class Counter {
public:
    virtual ~Counter() = default;
    virtual uint64_t read() = 0;
    // Returns after about counts counts, giving the time to the rest of the
    // system (in a browser, to the page) instead of spinning.
    virtual void wait(uint64_t counts) = 0;
};

}  // namespace tavir
