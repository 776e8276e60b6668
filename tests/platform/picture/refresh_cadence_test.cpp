// The pace of presents where nothing waits for the display's refresh.
#include "platform/picture/refresh_cadence.hpp"

#include <gtest/gtest.h>

namespace tavir {
namespace {

TEST(RefreshCadence, PresentsAtMostOnceAPeriodKeepingToOneCadence) {
    using namespace std::chrono;
    const auto period = milliseconds(16);
    RefreshCadence cadence(period);
    const RefreshCadence::Clock::time_point t0{};
    EXPECT_EQ(cadence.before_present(t0), RefreshCadence::Clock::duration{}) << "the first present waits for nothing";
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(1)), milliseconds(15)) << "the rest of the period";
    // That present was made at 16 ms; the next is due at 32 ms.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(20)), milliseconds(12));
    // Oversleeping 2 ms past 48 ms keeps the cadence: the next is still due at 64 ms.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(50)), RefreshCadence::Clock::duration{});
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(60)), milliseconds(4));
    // Far behind, it starts afresh instead of presenting twice to catch up.
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(200)), RefreshCadence::Clock::duration{});
    EXPECT_EQ(cadence.before_present(t0 + milliseconds(201)), milliseconds(15));
}

}  // namespace
}  // namespace tavir
