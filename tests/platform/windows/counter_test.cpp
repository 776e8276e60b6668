// The counter on QueryPerformanceCounter: the show's rate whatever the
// counter's own, without overflow, and the counter's contract by the system's
// own clock.
#include <gtest/gtest.h>

#include <windows.h>

#include "contracts/counter_contract.hpp"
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

// The system's precise clock, in seconds, which wine reads from the host's clock. Its
// millisecond tick count (GetTickCount64) is a copy that wine brings up to date now and then:
// on a loaded machine it was seen 10 per cent off over a quarter of a second.
double system_seconds() {
    FILETIME time;
    GetSystemTimePreciseAsFileTime(&time);
    const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

using contract::CounterContract;

INSTANTIATE_TEST_SUITE_P(Windows, CounterContract,
                         ::testing::Values(contract::CounterSubject{
                             "qpc",
                             []() -> Counter& {
                                 static QpcCounter counter;
                                 return counter;
                             },
                             system_seconds,
                             [](double seconds) { Sleep(static_cast<DWORD>(seconds * 1000)); },
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavir
