/*
 * Checks the arithmetic that maps a video frame to a clock tick, and that the frame count for an
 * end tick agrees with it.
 */
#include <gtest/gtest.h>

#include "video_timing.hpp"

namespace tavir::render {
namespace {

struct FrameTickCase {
    int fps;
    int64_t frame;
    int64_t tick;
};

// Rounding down happens once, on the whole product: at 60 fps frame 1 is 2.43, so 2, yet frame 60
// is 145, not 60 times 2.
TEST(VideoTiming, FrameShowsTheTickTheLiveClockReads) {
    // floor(n / fps * 1193182 / 8192)
    const FrameTickCase cases[] = {
        {30, 0, 0},       {30, 1, 4},       {30, 30, 145},     {30, 3571, 17337},
        {50, 1, 2},       {50, 50, 145},    {50, 5000, 14565}, {60, 1, 2},
        {60, 2, 4},       {60, 60, 145},    {60, 6000, 14565}, {60, 10710, 25998},
    };
    for (const FrameTickCase& c : cases) {
        EXPECT_EQ(video_frame_tick(c.frame, c.fps), c.tick) << c.fps << " fps, frame " << c.frame;
    }
}

TEST(VideoTiming, LastFrameIsTheLastTickBeforeTheEndOfTheFade) {
    for (int fps : {30, 50, 60}) {
        const int64_t count = video_frame_count(fps, 26000);
        EXPECT_LT(video_frame_tick(count - 1, fps), 26000) << fps;
        EXPECT_GE(video_frame_tick(count, fps), 26000) << fps;
    }
    // 26000 ticks last about 178.508 seconds, or 5355.2 frames at 30 fps, rounded up to 5356.
    EXPECT_EQ(video_frame_count(30, 26000), 5356);
    EXPECT_EQ(video_frame_count(50, 26000), 8926);
    EXPECT_EQ(video_frame_count(60, 26000), 10711);
}

}  // namespace
}  // namespace tavir::render
