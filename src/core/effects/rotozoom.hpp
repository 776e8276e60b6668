// The integer sine tables and the rotozoomer that reads them.
#pragma once

#include <array>
#include <cstdint>

#include "raster/frame.hpp"

namespace tavir {

using SineTable = std::array<int32_t, 256>;

void build_sine_tables();
const SineTable& sine_table();
const SineTable& cosine_table();

// Fills every pixel's low three bytes with the texture turned by angle_index
// (mod 256) and scaled by zoom texels a pixel about (160, 100).
void draw_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom);

}  // namespace tavir
