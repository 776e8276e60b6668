// The three layers that hold the show's script, each a function of the tick alone.
#pragma once

#include <cstdint>

#include "show_state.hpp"

namespace tavir {

// Stars, logo and the four names: ticks 0..4239.
void draw_opening_layer(Frame& frame, int32_t ticks);
// Lattice and title, rotozoomers, tunnels and wipes: ticks 4240..16393.
void draw_main_layer(Frame& frame, const ShowImages& images, int32_t ticks);
// Lenses (reading source), greetings and credits, drawn into target.
void draw_overlay_layer(Frame& target, const Frame& source, const ShowImages& images, int32_t ticks);

}  // namespace tavir
