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

// The page clock's reading, in milliseconds, at which a counter started at 0 ms reads the
// middle of tick t. Lets a page test draw chosen ticks on a clock it sets itself.
double page_ms_at_tick(int32_t t);

}  // namespace tavir
