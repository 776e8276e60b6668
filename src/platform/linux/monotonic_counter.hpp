// The counter on Linux: CLOCK_MONOTONIC scaled to the show's counter rate.
#pragma once

#include "ports/counter.hpp"

namespace tavir {

class MonotonicCounter final : public Counter {
public:
    uint64_t read() override;
    void wait(uint64_t counts) override;
};

}  // namespace tavir
