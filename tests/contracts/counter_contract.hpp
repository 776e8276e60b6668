// The counter's contract, one suite for every platform's counter: it never
// runs backwards, it counts counter_rate a second by the system's own clock,
// and a wait lasts about what it was asked. A platform's suite names its
// counter and its clock and instantiates CounterContract with them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

#include "core/show/timing.hpp"
#include "ports/counter.hpp"

namespace tavir::contract {

struct CounterSubject {
    const char* name;
    // The platform's counter; the same one on each call is fine.
    std::function<Counter&()> counter;
    // The system's own precise clock, in seconds, which the counter is checked against.
    std::function<double()> system_seconds;
    // Lets that much time pass without the counter (a page: in its event loop).
    std::function<void(double seconds)> sleep;
};

// Cases are named by their subject.
inline void PrintTo(const CounterSubject& subject, std::ostream* out) { *out << subject.name; }

class CounterContract : public ::testing::TestWithParam<CounterSubject> {};

TEST_P(CounterContract, NeverRunsBackwards) {
    Counter& counter = GetParam().counter();
    uint64_t last = counter.read();
    for (int i = 0; i < 100000; ++i) {
        const uint64_t now = counter.read();
        ASSERT_GE(now, last) << "read " << i;
        last = now;
    }
}

// Each counter reading is bracketed by two clock readings, so however the
// thread is scheduled the counts fall between the inner and the outer
// interval. Only a rate off by more than half a percent fails; nothing here
// depends on how fast or how loaded the machine is.
TEST_P(CounterContract, CountsAtTheCounterRateByTheSystemsClock) {
    const CounterSubject& subject = GetParam();
    Counter& counter = subject.counter();
    for (const double interval : {0.08, 0.25}) {
        const double before_first = subject.system_seconds();
        const uint64_t first = counter.read();
        const double after_first = subject.system_seconds();
        subject.sleep(interval);
        const double before_last = subject.system_seconds();
        const uint64_t last = counter.read();
        const double after_last = subject.system_seconds();

        const double counted = static_cast<double>(last - first);
        const double rate = static_cast<double>(counter_rate);
        const double shortest = (before_last - after_first) * rate;
        const double longest = (after_last - before_first) * rate;
        EXPECT_GE(counted, shortest * 0.995 - 2) << interval << " s: shortest " << shortest;
        EXPECT_LE(counted, longest * 1.005 + 2) << interval << " s: longest " << longest;
    }
}

// A wait in the wrong unit (milliseconds, nanoseconds) would be a thousand
// times off; a millisecond's rounding is allowed short, and a second of room
// long for a loaded machine.
TEST_P(CounterContract, AWaitLastsTheCountsAskedFor) {
    Counter& counter = GetParam().counter();
    const uint64_t millisecond = counter_rate / 1000;
    for (const uint64_t asked : {millisecond, 20 * millisecond, counter_rate / 4}) {
        const uint64_t start = counter.read();
        counter.wait(asked);
        const uint64_t waited = counter.read() - start;
        EXPECT_GE(waited + millisecond, asked) << asked;
        EXPECT_LT(waited, asked + counter_rate) << asked;
    }
}

}  // namespace tavir::contract
