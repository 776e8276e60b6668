/*
 * Pins the clock, the ramp, the random sequence and truncation to exact values. The clock tests
 * set a fake counter by hand, start the clock on it and read ticks as the counter moves, so no
 * real time passes. The clock keeps reading the counter it was started with, which must therefore
 * outlive the readings.
 */
#include "app/clock.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "raster/numbers.hpp"
#include "support/fake_counter.hpp"

namespace tavir {
namespace {

using testing::FakeCounter;

TEST(Clock, StartsAtZeroAndAdvancesEvery8192Counts) {
    FakeCounter counter;
    counter.value = 123456789;
    clock_start(counter);
    EXPECT_EQ(clock_ticks(), 0u);
    counter.value += 8191;
    // The start is 277 past a multiple of 1024, so eight whole units have already passed here and
    // the tick may be 1.
    EXPECT_LE(clock_ticks(), 1u);
    counter.value += 1;
    EXPECT_GE(clock_ticks(), 1u);
    const Ticks one = clock_ticks();
    counter.value += 8192;
    EXPECT_EQ(clock_ticks(), one + 1);
}

TEST(Clock, DividesBy1024BeforeSubtractingAndThenBy8) {
    // Start 1023: the start value is 0, so 8192 counts later is tick 1, one count early.
    FakeCounter counter;
    counter.value = 1023;
    clock_start(counter);
    counter.value = 8191;
    EXPECT_EQ(clock_ticks(), 0u);
    // 8192 / 1024 / 8 is 1; subtracting 1023 first would leave 7169 counts, still tick 0.
    counter.value = 8192;
    EXPECT_EQ(clock_ticks(), 1u);
}

TEST(Clock, KeepsGrowingAcrossTheLow32BitsOverflowing) {
    FakeCounter counter;
    // Ten ticks below the 32-bit limit: forty half-tick steps cross it midway and end at tick 20.
    counter.value = 0xFFFFFFFFull - 8192 * 10;
    clock_start(counter);
    Ticks last = clock_ticks();
    for (int step = 0; step < 40; ++step) {
        counter.value += 4096;
        const Ticks now = clock_ticks();
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_EQ(last, 20u);
    counter.value = 0x1'0000'0000ull + 8192ull * 25100;
    EXPECT_EQ(clock_ticks(), 25100u + 10u);
}

struct RampCase {
    double delta, span, start_value, start_tick, now;
    int32_t truncated;
};

// The ramp is not clamped: tick 1000, before the start, gives -255 / 900 * -24100 + 256, about
// 7084.33.
TEST(Ramp, TruncatedValues) {
    const RampCase cases[] = {
        {-5280, 5162, 320, 9538, 9538, 320},
        {-5280, 5162, 320, 9538, 9539, 318},
        {-5280, 5162, 320, 9538, 14700, -4960},
        {1 - 256, 900, 256, 25100, 1000, 7084},
        {1 - 256, 900, 256, 25100, 25550, 128},
        {-1800, 8146, 280, 16954, 25099, -1519},
        {-400, 60, 649, 4240, 4299, 255},
    };
    for (const RampCase& c : cases) {
        EXPECT_EQ(trunc_i32(ramp(c.delta, c.span, c.start_value, c.start_tick, c.now)), c.truncated)
            << "ramp(" << c.delta << ", " << c.span << ", " << c.start_value << ", " << c.start_tick << ", "
            << c.now << ")";
    }
}

TEST(Ramp, IsExactlyTheStartValueAtTheStartTick) {
    EXPECT_EQ(ramp(0.6, 132, 0.01, 14700, 14700), 0.01);
    EXPECT_EQ(ramp(-3, 1332, 3.01, 15062, 15062), 3.01);
}

TEST(Ramp, EvaluatesQuotientFirst) {
    // delta / span first, then times (now - start): the last bit depends on it.
    const double expected = (-1800.0 / 8146.0) * (25099.0 - 16954.0) + 280.0;
    EXPECT_EQ(ramp(-1800, 8146, 280, 16954, 25099), expected);
    EXPECT_NEAR(ramp(-1800, 8146, 280, 16954, 25099), -1519.779, 0.001);
}

TEST(Random15, FirstValuesFromAFreshState) {
    random15_reset();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int value : expected) EXPECT_EQ(random15(), value);
    // The state outlives each call, so only a reset brings back 41.
    random15_reset();
    EXPECT_EQ(random15(), 41);
}

TEST(TruncI32, TowardZeroAndDefinedOutsideTheRange) {
    EXPECT_EQ(trunc_i32(-1519.779), -1519);
    EXPECT_EQ(trunc_i32(-0.978), 0);
    // The fraction goes first, so this value and the next still fit.
    EXPECT_EQ(trunc_i32(2147483647.9), 2147483647);
    EXPECT_EQ(trunc_i32(-2147483648.9), INT32_MIN);
    // Out of range gives INT32_MIN on both sides, not the nearest limit.
    EXPECT_EQ(trunc_i32(1e20), INT32_MIN);
    EXPECT_EQ(trunc_i32(-1e20), INT32_MIN);
}

}  // namespace
}  // namespace tavir
