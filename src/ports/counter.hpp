// A monotonic counter at 1,193,182 counts a second.
#pragma once

#include <cstdint>

namespace tavir {

constexpr uint64_t counter_rate = 1193182;

class Counter {
public:
    virtual ~Counter() = default;
    virtual uint64_t read() = 0;
};

// CLOCK_MONOTONIC scaled to counter_rate.
class MonotonicCounter final : public Counter {
public:
    uint64_t read() override;
};

}  // namespace tavir
