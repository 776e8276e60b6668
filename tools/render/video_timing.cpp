/*
 * Converts between video frames and show ticks in 64-bit integers, so rounding never drifts over a
 * long video.
 */
#include "video_timing.hpp"

#include "core/show/timing.hpp"

namespace tavir::render {
int64_t video_frame_tick(int64_t frame, int fps) {
    return frame * static_cast<int64_t>(counter_rate) / (fps * static_cast<int64_t>(counts_per_tick));
}

int64_t video_frame_count(int fps, int64_t end_tick) {
    // Smallest n with video_frame_tick(n) >= end_tick.
    const int64_t denominator = static_cast<int64_t>(counter_rate);
    const int64_t numerator = end_tick * fps * static_cast<int64_t>(counts_per_tick);
    // Rounds up: at 60 fps, end_tick 3 gives 2 frames, showing ticks 0 and 2.
    return (numerator + denominator - 1) / denominator;
}

}  // namespace tavir::render
