// The lens: a magnifying, brightening disc drawn from one frame into another.
#pragma once

#include <array>
#include <cstdint>

#include "raster/frame.hpp"

namespace tavir {

constexpr int lens_cells = 64 * 64;

void build_lens_tables();
const std::array<int32_t, lens_cells>& lens_offset_x();
const std::array<int32_t, lens_cells>& lens_offset_y();
const std::array<int16_t, lens_cells>& lens_brightness();

// Reads source, writes target (a different frame), 64x64 footprint centred on (cx, cy).
void draw_lens(Frame& target, const Frame& source, int32_t cx, int32_t cy);

}  // namespace tavir
