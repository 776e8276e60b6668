// A counter the test sets by hand.
#pragma once

#include "platform/counter.hpp"

namespace tavir::testing {

class FakeCounter final : public Counter {
public:
    uint64_t value = 0;
    uint64_t read() override { return value; }
};

}  // namespace tavir::testing
