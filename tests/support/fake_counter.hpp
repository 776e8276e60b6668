// A counter the test sets by hand.
#pragma once

#include "counter.hpp"

namespace tavir::testing {

class FakeCounter final : public Counter {
public:
    uint64_t value = 0;
    // Counts the fade's pauses; time moves only when the test moves it.
    int waits = 0;
    uint64_t read() override { return value; }
    void wait(uint64_t) override { ++waits; }
};

}  // namespace tavir::testing
