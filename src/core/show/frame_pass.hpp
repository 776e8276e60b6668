// One frame of the show: the three layers over the two frames of a ShowState.
#pragma once

#include <cstdint>

#include "show/show_state.hpp"

namespace tavir {

// Clears scene_frame, draws the opening and main layers into it, copies it to
// output_frame, then draws the overlay layer into output_frame.
void render_pass(ShowState& state, int32_t t);

}  // namespace tavir
