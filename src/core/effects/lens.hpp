// The lens: a magnifying, brightening disc drawn from one frame into another.
#pragma once

#include <array>
#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

constexpr int lens_cells = 64 * 64;

void build_lens_tables();
const std::array<int32_t, lens_cells>& lens_offset_x();
const std::array<int32_t, lens_cells>& lens_offset_y();
const std::array<int16_t, lens_cells>& lens_brightness();

// How far from its centre a lens reaches: it reads and writes only columns
// cx - 32 .. cx + 31 and rows cy - 32 .. cy + 31.
constexpr int lens_reach = 32;

// Reads source, writes target (a different frame), 64x64 footprint centred on (cx, cy).
void draw_lens(Frame& target, const Frame& source, int32_t cx, int32_t cy);

}  // namespace tavir
