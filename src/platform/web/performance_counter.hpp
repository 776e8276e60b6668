// The counter on the page's clock: performance.now() at counter_rate counts a second.
#pragma once

#include "counter.hpp"

namespace tavir {

class PerformanceCounter final : public Counter {
public:
    uint64_t read() override;
    // Sleeps in the browser's event loop, so the page goes on drawing and playing meanwhile.
    void wait(uint64_t counts) override;
};

}  // namespace tavir
