// The monotonic counter: it never runs backwards, it runs at the show's
// counter rate against the system's own steady clock, and its wait lasts
// as long as it is asked to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/linux/monotonic_counter.hpp"
#include "core/show/timing.hpp"

namespace tavir {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

TEST(MonotonicCounter, NeverRunsBackwards) {
    MonotonicCounter counter;
    uint64_t last = counter.read();
    EXPECT_GT(last, 0u);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t now = counter.read();
        ASSERT_GE(now, last) << "read " << i;
        last = now;
    }
}

// Each counter reading is bracketed by two steady-clock readings, so however
// the thread is scheduled the counts fall between the inner and the outer
// interval. Only a rate off by more than half a percent fails; nothing here
// depends on how fast the machine is.
TEST(MonotonicCounter, CountsAtTheCounterRateAgainstTheSteadyClock) {
    MonotonicCounter counter;
    const Clock::time_point before_first = Clock::now();
    const uint64_t first = counter.read();
    const Clock::time_point after_first = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    const Clock::time_point before_last = Clock::now();
    const uint64_t last = counter.read();
    const Clock::time_point after_last = Clock::now();

    const double counted = static_cast<double>(last - first);
    const double rate = static_cast<double>(counter_rate);
    const double shortest = seconds_between(after_first, before_last) * rate;
    const double longest = seconds_between(before_first, after_last) * rate;
    EXPECT_GE(counted, shortest * 0.995 - 2) << "shortest " << shortest;
    EXPECT_LE(counted, longest * 1.005 + 2) << "longest " << longest;
}

// A wait in the wrong unit (milliseconds, nanoseconds) would be a thousand
// times off; the bounds leave a second of room for a loaded machine.
TEST(MonotonicCounter, WaitLastsTheCountsAskedFor) {
    MonotonicCounter counter;
    const uint64_t asked = counter_rate / 50;  // 20 ms
    const uint64_t start = counter.read();
    counter.wait(asked);
    const uint64_t waited = counter.read() - start;
    EXPECT_GE(waited + 1, asked) << "one count for the rounding of both readings";
    EXPECT_LT(waited, asked + counter_rate);
}

}  // namespace
}  // namespace tavir
