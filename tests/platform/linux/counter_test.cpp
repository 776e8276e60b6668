// The monotonic counter: it never runs backwards.
#include <gtest/gtest.h>

#include "monotonic_counter.hpp"

namespace tavir {
namespace {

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

TEST(MonotonicCounter, TwoCountersAgreeOnTheOrderOfReadings) {
    MonotonicCounter a;
    MonotonicCounter b;
    const uint64_t first = a.read();
    const uint64_t second = b.read();
    const uint64_t third = a.read();
    EXPECT_LE(first, second);
    EXPECT_LE(second, third);
}

}  // namespace
}  // namespace tavir
