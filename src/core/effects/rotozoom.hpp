// The rotozoomer: a texture turned and scaled about the frame's centre.
#pragma once

#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

// Fills every pixel's low three bytes with the texture turned by angle_index
// (mod 256) and scaled by zoom texels a pixel about (160, 100).
void draw_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom);

// What draw_rotozoom leaves on a cleared frame, whatever frame holds: every
// word written whole, fourth byte 0. Lets a pass skip the clear.
void fill_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom);

}  // namespace tavir
