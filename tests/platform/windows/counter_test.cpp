// The counter on QueryPerformanceCounter: the show's rate whatever the
// counter's own, without overflow, against the system's own clock.
#include <gtest/gtest.h>

#include <windows.h>

#include "qpc_counter.hpp"
#include "show/timing.hpp"

namespace tavir {
namespace {

TEST(QpcScaling, GivesTheShowsRateFromAnyCounterFrequency) {
    // wine's 10 MHz, the ACPI timer's 3.579545 MHz, a TSC-like 3 GHz, the PC timer's own.
    for (uint64_t frequency : {10000000ull, 3579545ull, 3000000000ull, counter_rate}) {
        EXPECT_EQ(scale_to_counter_rate(frequency, frequency), counter_rate) << frequency;
        EXPECT_EQ(scale_to_counter_rate(frequency * 3600, frequency), counter_rate * 3600) << frequency;
        EXPECT_EQ(scale_to_counter_rate(0, frequency), 0u) << frequency;
    }
}

TEST(QpcScaling, NeitherOverflowsNorLosesCountsAfterAYearsUptime) {
    const uint64_t frequency = 10000000;
    const uint64_t year = 365ull * 24 * 3600 * frequency;
    for (uint64_t count : {year, year + 1, year + frequency / 2, (1ull << 62) + 12345}) {
        const unsigned __int128 exact = static_cast<unsigned __int128>(count) * counter_rate / frequency;
        EXPECT_EQ(scale_to_counter_rate(count, frequency), static_cast<uint64_t>(exact)) << count;
    }
}

TEST(QpcCounter, NeverRunsBackwards) {
    QpcCounter counter;
    uint64_t last = counter.read();
    for (int i = 0; i < 100000; ++i) {
        const uint64_t now = counter.read();
        ASSERT_GE(now, last) << "read " << i;
        last = now;
    }
}

// Over a quarter of a second the counter and the system's millisecond clock
// agree to within a few per cent: the scaling uses the real frequency.
TEST(QpcCounter, Counts1193182ASecondByTheSystemsClock) {
    QpcCounter counter;
    const ULONGLONG start_ms = GetTickCount64();
    const uint64_t start = counter.read();
    Sleep(250);
    const double seconds = static_cast<double>(GetTickCount64() - start_ms) / 1000.0;
    const double rate = static_cast<double>(counter.read() - start) / seconds;
    EXPECT_NEAR(rate, static_cast<double>(counter_rate), counter_rate * 0.08);
}

TEST(QpcCounter, WaitReturnsAfterAboutTheCountsAskedFor) {
    QpcCounter counter;
    const uint64_t millisecond = counter_rate / 1000;
    const uint64_t start = counter.read();
    counter.wait(20 * millisecond);
    const uint64_t waited = counter.read() - start;
    EXPECT_GE(waited, 19 * millisecond);
}

}  // namespace
}  // namespace tavir
