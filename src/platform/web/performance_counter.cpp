/*
 * Counts time at counter_rate from the browser's performance.now(), and waits by sleeping so that
 * the page can go on working.
 */
#include "performance_counter.hpp"

#include <emscripten.h>

#include <algorithm>

#include "core/show/timing.hpp"

namespace tavir {
namespace {

EM_JS(double, page_now_ms, (), { return performance.now(); });

constexpr double counts_per_ms = static_cast<double>(counter_rate) / 1000.0;

class PerformanceCounter final : public Counter {
public:
    uint64_t read() override { return static_cast<uint64_t>(std::max(0.0, page_now_ms()) * counts_per_ms); }

    void wait(uint64_t counts) override {
        // Rounded down to whole milliseconds but at least 1, so even a wait of 0 counts yields to
        // the browser.
        emscripten_sleep(static_cast<unsigned>(std::max<uint64_t>(1, counts * 1000 / counter_rate)));
    }
};

}  // namespace

Counter& page_counter() {
    static PerformanceCounter counter;
    return counter;
}

}  // namespace tavir
