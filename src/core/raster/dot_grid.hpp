// The dot-grid wipe: a 16x10 grid of growing discs of one colour.
#pragma once

#include <array>
#include <cstdint>

#include "frame.hpp"

namespace tavir {

constexpr uint32_t wipe_black = 0x00000000;
constexpr uint32_t wipe_white = 0xFFFFFFFF;

// The 20x20 mask scaled to a w x h disc centred on (cx, cy); cells of value 1
// stay, every other cell takes colour (the whole word). Sizes below 1 draw nothing.
void fill_dot(Frame& frame, const uint8_t* mask, int32_t cx, int32_t cy, int32_t w, int32_t h, uint32_t colour);

// The 16 disc sizes, one a grid column, for a progress value: 0 at progress 0,
// all 36 above 0.6. Negative progress gives 0, not a wrapped byte.
std::array<uint8_t, 16> dot_grid_sizes(float progress);

// fill_dot over the 16x10 grid, row by row: grid column c (0..15) has discs
// sizes[c] wide and high centred on x = 10 + 20c, the rows on y = 10 + 20r.
void fill_dot_grid(Frame& frame, const uint8_t* mask, const std::array<uint8_t, 16>& sizes, uint32_t colour);

// One wipe state over the whole frame: fill_dot_grid of dot_mask at dot_grid_sizes(progress).
void draw_dot_grid(Frame& frame, float progress, uint32_t colour);

}  // namespace tavir
