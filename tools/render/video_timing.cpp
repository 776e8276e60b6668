#include "video_timing.hpp"

#include <algorithm>

#include "app/clock.hpp"
#include "app/show.hpp"
#include "platform/counter.hpp"
#include "raster/numbers.hpp"

namespace tavir::render {
namespace {
constexpr int64_t counts_per_tick = 8192;
}

int64_t video_frame_tick(int64_t frame, int fps) {
    return frame * static_cast<int64_t>(counter_rate) / (fps * counts_per_tick);
}

int64_t video_frame_count(int fps, int64_t end_tick) {
    // Smallest n with video_frame_tick(n) >= end_tick.
    const int64_t denominator = static_cast<int64_t>(counter_rate);
    const int64_t numerator = end_tick * fps * counts_per_tick;
    return (numerator + denominator - 1) / denominator;
}

int fade_volume(int start_volume, int64_t tick) {
    if (tick < show_end_tick) return start_volume;
    const double volume = ramp(static_cast<double>(1 - start_volume), 900, start_volume, show_end_tick,
                               static_cast<double>(tick));
    return std::clamp(trunc_i32(volume), 0, 256);
}

}  // namespace tavir::render
