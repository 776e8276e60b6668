/*
 * Checks the arithmetic that turns counter readings into ticks and ticks into positions, volumes
 * and scenes. Counts become ticks, ramp() turns a tick into a double, and trunc_i32() cuts that to
 * the integer that is used. The fade volume follows such a ramp and may leave its range, which the
 * master gain then clamps. The expected values are exact, because a different order of operations
 * can change a last bit or a whole pixel.
 */
#include "core/show/timing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "core/raster/numbers.hpp"
#include "core/effects/random15.hpp"

namespace tavir {
namespace {

// Each reading is divided by 1024 before the two are subtracted, and the
// difference by 8: a tick falls on a whole multiple of 1024 counts, however far
// into a tick's 8192 counts the start lies.
TEST(TickArithmetic, DividesBy1024BeforeSubtractingAndThenBy8) {
    struct Case {
        uint64_t start, now;
        Ticks ticks;
    };
    const Case cases[] = {
        {123456789, 123456789, 0},
        {0, 8191, 0},
        {0, 8192, 1},
        {1, 8192, 1},               // (now - start) / 8192 would give 0
        {1023, 8191, 0},
        {1023, 8192, 1},            // start counts as 0: one tick at 7169 counts
        {1024, 9215, 0},
        {1024, 9216, 1},
        {123456789, 123464703, 0},  // start 123456512 to the multiple of 1024
        {123456789, 123464704, 1},  // 7915 counts after the start
        {123456789, 123472896, 2},
        {0, 8192ull * 25100, 25100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ticks_between(c.start, c.now), c.ticks) << c.start << " to " << c.now;
    }
}

// For start 1023 and tick 1 the first reading is 8192, and 8191 still belongs to tick 0. Tick 0 is
// not tried, as no tick comes before it.
TEST(TickArithmetic, TickStartCountIsTheFirstReadingOfItsTick) {
    for (const uint64_t start : {0ull, 1ull, 1023ull, 1024ull, 123456789ull, 0xFFFFFFFFull}) {
        for (const Ticks tick : {1u, 2u, 25100u}) {
            const uint64_t first = tick_start_count(start, tick);
            EXPECT_EQ(ticks_between(start, first), tick) << start << ", tick " << tick;
            EXPECT_EQ(ticks_between(start, first - 1), tick - 1) << start << ", tick " << tick;
        }
    }
}

TEST(TickArithmetic, KeepsGrowingAcrossTheLow32BitsOverflowing) {
    // Ten ticks below the 32-bit limit: step 20 lands exactly on 0xFFFFFFFF and step 21 passes it.
    // Readings cut to 32 bits would drop back there.
    const uint64_t start = 0xFFFFFFFFull - 8192 * 10;
    Ticks last = 0;
    for (uint64_t step = 1; step <= 40; ++step) {
        const Ticks now = ticks_between(start, start + step * 4096);
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_EQ(last, 20u);
    // The start lies ten ticks before the wrap, so those ten add to the 25100 after it.
    EXPECT_EQ(ticks_between(start, 0x1'0000'0000ull + 8192ull * 25100), 25100u + 10u);
}

struct RampCase {
    double delta, span, start_value, start_tick, now;
    int32_t truncated;
};

TEST(Ramp, TruncatedValues) {
    // The ramp is not clamped: at tick 1000, long before its start at 25100, it gives 255/900 *
    // 24100 + 256 = 7084.33.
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

// At the start tick the product is zero, so the start value comes back without rounding.
TEST(Ramp, IsExactlyTheStartValueAtTheStartTick) {
    EXPECT_EQ(ramp(0.6, 132, 0.01, 14700, 14700), 0.01);
    EXPECT_EQ(ramp(-3, 1332, 3.01, 15062, 15062), 3.01);
}

TEST(Ramp, EvaluatesQuotientFirst) {
    // delta / span first, then times (now - start): the last bit depends on it.
    const double expected = (-1800.0 / 8146.0) * (25099.0 - 16954.0) + 280.0;
    EXPECT_EQ(ramp(-1800, 8146, 280, 16954, 25099), expected);
    // Pins the size of the result as well, independently of the expression repeated above.
    EXPECT_NEAR(ramp(-1800, 8146, 280, 16954, 25099), -1519.779, 0.001);
}

TEST(Random15, FirstValuesFromAFreshGenerator) {
    Random15 random;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int value : expected) EXPECT_EQ(random.next(), value);
    // A second generator starts again at 41 although the first has already drawn six values, so
    // the state belongs to the object and is not shared.
    Random15 another;
    EXPECT_EQ(another.next(), 41);
}

// Halfway, at 25550, a start volume of 256 gives 256 - 127.5 = 128.5, cut to 128, and 100 gives
// 50.5, cut to 50.
TEST(FadeVolume, FallsFromTheStartVolumeTo1OverTheFade) {
    struct Case {
        int start_volume;
        int64_t tick;
        int volume;
    };
    // Before the fade the ramp stands above the start volume, after it below 1.
    const Case cases[] = {
        {256, 0, 7367},    {256, 25099, 256}, {256, 25100, 256}, {256, 25550, 128},
        {256, 25999, 1},   {256, 26000, 1},   {256, 26003, 0},   {100, 25550, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(fade_volume(c.start_volume, c.tick), c.volume) << c.tick;
}

TEST(MasterGain, ScalesByVolumeOver256ClampsTheVolumeAndClipsTheSamples) {
    struct Case {
        int volume;
        float in;
        float out;
    };
    // Volume is held to 0..256 before scaling, so 7367, the fade's value at tick 0, acts like 256
    // and -140 like silence. Samples are clipped afterwards: 1.5 at full volume becomes 1.
    const Case cases[] = {
        {256, 0.5f, 0.5f},   {128, 0.5f, 0.25f},  {7367, 0.5f, 0.5f}, {-140, 0.5f, 0.0f},
        {256, 1.5f, 1.0f},   {256, -1.5f, -1.0f}, {0, -0.7f, 0.0f},   {64, -1.0f, -0.25f},
    };
    for (const Case& c : cases) {
        float sample = c.in;
        apply_master_gain(&sample, 1, c.volume);
        EXPECT_EQ(sample, c.out) << "volume " << c.volume << ", sample " << c.in;
    }
}

TEST(Scenes, CoverTheShowInOrderWithoutGapsOrOverlaps) {
    const std::span<const Scene> scenes = show_scenes();
    // Stops the test here if there are no scenes, since front() and back() on an empty span are
    // undefined.
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front().first_tick, 0);
    for (size_t i = 1; i < scenes.size(); ++i) {
        EXPECT_LE(scenes[i - 1].first_tick, scenes[i - 1].last_tick) << scenes[i - 1].name;
        // Last ticks are inclusive, so the next scene starts exactly one later; a gap or an
        // overlap of a single tick fails.
        EXPECT_EQ(scenes[i].first_tick, scenes[i - 1].last_tick + 1) << scenes[i].name;
    }
    EXPECT_EQ(scenes.back().last_tick, show_end_tick - 1);
}

// A plain cast of a double outside the int32_t range is undefined in C++. Here such values give
// INT32_MIN on both sides, even for 1e20, while 2147483647.9 still fits once its fraction is cut.
TEST(TruncI32, TowardZeroAndDefinedOutsideTheRange) {
    EXPECT_EQ(trunc_i32(-1519.779), -1519);
    EXPECT_EQ(trunc_i32(-0.978), 0);
    EXPECT_EQ(trunc_i32(2147483647.9), 2147483647);
    EXPECT_EQ(trunc_i32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(trunc_i32(1e20), INT32_MIN);
    EXPECT_EQ(trunc_i32(-1e20), INT32_MIN);
}

}  // namespace
}  // namespace tavir
