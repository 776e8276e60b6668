// The 16.16 stepping of a scaled copy into a box, clipped to the frame once.
// Shared by draw_scaled_image and fill_dot, which differ only in what they store.
#pragma once

#include <algorithm>
#include <cstdint>

#include "frame.hpp"

namespace tavir {

// The visible part of a dst_w x dst_h box centred on (cx, cy) over a
// src_w x src_h source. Box row i has source position i * v_step and box
// column j has j * u_step (16.16, integer part above bit 16), whether or not
// they are visible; only rows first_row..end_row-1 and columns
// first_col..end_col-1 land inside the frame.
struct ScaledBox {
    int64_t left = 0, top = 0;
    int64_t u_step = 0, v_step = 0;
    int64_t first_row = 0, end_row = 0;
    int64_t first_col = 0, end_col = 0;

    bool empty() const { return first_row >= end_row || first_col >= end_col; }
};

// Sizes below 1 give an empty box, so the steps never divide by zero. The
// steps truncate, so the last box column and row read at most source column
// src_w - 1 and row src_h - 1. Wide arithmetic keeps far-off centres exact.
inline ScaledBox clip_scaled_box(int32_t cx, int32_t cy, int32_t src_w, int32_t src_h,
                                 int32_t dst_w, int32_t dst_h) {
    ScaledBox box;
    if (dst_w < 1 || dst_h < 1 || src_w < 1 || src_h < 1) return box;
    box.u_step = int64_t{src_w} * 65536 / dst_w;
    box.v_step = int64_t{src_h} * 65536 / dst_h;
    box.left = int64_t{cx} - (dst_w >> 1);
    box.top = int64_t{cy} - (dst_h >> 1);
    box.first_row = std::max<int64_t>(0, -box.top);
    box.end_row = std::min<int64_t>(dst_h, frame_height - box.top);
    box.first_col = std::max<int64_t>(0, -box.left);
    box.end_col = std::min<int64_t>(dst_w, frame_width - box.left);
    return box;
}

}  // namespace tavir
