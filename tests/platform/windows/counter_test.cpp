// The counter on QueryPerformanceCounter: the show's rate whatever the
// counter's own, without overflow, against the system's own clock.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/windows/qpc_counter.hpp"
#include "core/show/timing.hpp"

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

// The system's precise clock, in seconds, which wine reads from the host's clock. Its
// millisecond tick count (GetTickCount64) is a copy that wine brings up to date now and then:
// on a loaded machine it was seen 10 per cent off over a quarter of a second.
double system_seconds() {
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

// Over a quarter of a second the counter and the system's clock agree to within half a per
// cent: the scaling uses the real frequency. Each counter reading is bracketed by two clock
// readings, so however the thread is scheduled the counts fall between the inner and the
// outer interval.
TEST(QpcCounter, Counts1193182ASecondByTheSystemsClock) {
    QpcCounter counter;
    const double before_first = system_seconds();
    const uint64_t first = counter.read();
    const double after_first = system_seconds();
    Sleep(250);
    const double before_last = system_seconds();
    const uint64_t last = counter.read();
    const double after_last = system_seconds();

    const double counted = static_cast<double>(last - first);
    const double rate = static_cast<double>(counter_rate);
    const double shortest = (before_last - after_first) * rate;
    const double longest = (after_last - before_first) * rate;
    EXPECT_GE(counted, shortest * 0.995 - 2) << "shortest " << shortest;
    EXPECT_LE(counted, longest * 1.005 + 2) << "longest " << longest;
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
