// Frames and reference loops shared by the raster tests.
#pragma once

#include <cstdint>
#include <memory>

#include "core/raster/frame.hpp"

namespace tavir::test {

// A frame whose every pixel differs from its neighbours and has a fourth
// byte, so a skipped write, a misplaced one or a lost fourth byte shows.
inline std::unique_ptr<Frame> patterned_frame() {
    auto frame = std::make_unique<Frame>();
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            frame->at(x, y) = 0xAB000000u | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
        }
    }
    return frame;
}

// The inclusive bounds of the pixels where two frames differ.
struct Changed {
    int count = 0;
    int x0 = frame_width, y0 = frame_height, x1 = -1, y1 = -1;
};

inline Changed changed_pixels(const Frame& before, const Frame& after) {
    Changed c;
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            ++c.count;
            if (x < c.x0) c.x0 = x;
            if (x > c.x1) c.x1 = x;
            if (y < c.y0) c.y0 = y;
            if (y > c.y1) c.y1 = y;
        }
    }
    return c;
}

// The scaled box stepping written out pixel by pixel, with a test per pixel:
// the rule the clipped routines must reproduce. store(x, y, source_row, source_col).
template <typename Store>
void reference_scaled_box(int32_t cx, int32_t cy, int32_t src_w, int32_t src_h, int32_t dst_w, int32_t dst_h,
                          Store store) {
    if (dst_w < 1 || dst_h < 1) return;
    const int64_t u_step = int64_t{src_w} * 65536 / dst_w;
    const int64_t v_step = int64_t{src_h} * 65536 / dst_h;
    const int64_t left = int64_t{cx} - (dst_w >> 1);
    const int64_t top = int64_t{cy} - (dst_h >> 1);
    for (int64_t i = 0; i < dst_h; ++i) {
        const int64_t y = top + i;
        const int64_t v = i * v_step;
        if (y >= frame_height) break;
        if (y < 0) continue;
        for (int64_t j = 0; j < dst_w; ++j) {
            const int64_t x = left + j;
            const int64_t u = j * u_step;
            if (x < 0) continue;
            if (x >= frame_width) break;
            store(static_cast<int>(x), static_cast<int>(y), static_cast<int>(v >> 16), static_cast<int>(u >> 16));
        }
    }
}

}  // namespace tavir::test
