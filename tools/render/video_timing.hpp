// Which tick each video frame shows.
#pragma once

#include <cstdint>

namespace tavir::render {

// Frame n of a video at fps frames a second shows the tick the live clock
// reads at n / fps seconds: floor(n / fps * 1193182 / 8192), in integers.
int64_t video_frame_tick(int64_t frame, int fps);

// The number of frames whose tick lies below end_tick.
int64_t video_frame_count(int fps, int64_t end_tick);

}  // namespace tavir::render
