// Puts the built-in pictures into a frame: floor gradient, sprites, logo, scaled image.
#pragma once

#include <cstdint>

#include "frame.hpp"

namespace tavir {

// Row y of the whole frame takes floor_gradient entry y; fourth bytes stay.
void draw_gradient(Frame& frame);

// What draw_gradient leaves on a cleared frame, whatever frame holds: every
// word written whole, fourth byte 0.
void fill_gradient(Frame& frame);

// Converts the ball and reflection sprites to the masks draw_sprite uses for
// them; without it they are converted on every draw, with the same result.
void build_sprite_masks();

// A 19x19 sprite of RGB triplets with its top-left at (cx-9, cy-9), under the
// triplet key, only inside columns 1..318 and rows 1..198.
void draw_sprite(Frame& frame, const uint8_t* sprite, int32_t cx, int32_t cy);

// group_logo with its top-left at (63, 75).
void draw_logo(Frame& frame);

// The src_w x src_h word image scaled to a dst_w x dst_h box centred on
// (cx, cy), skipping words equal to 0x0000FF00. Any size below 1 draws nothing.
void draw_scaled_image(Frame& frame, const uint32_t* image, int32_t cx, int32_t cy,
                       int32_t src_w, int32_t src_h, int32_t dst_w, int32_t dst_h);

// What draw_scaled_image leaves on a cleared frame, whatever frame holds:
// every word written whole, 0 outside the image and under its key.
void fill_scaled_image(Frame& frame, const uint32_t* image, int32_t cx, int32_t cy,
                       int32_t src_w, int32_t src_h, int32_t dst_w, int32_t dst_h);

}  // namespace tavir
