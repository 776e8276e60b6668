// One frame of the show: the three layers over the frames of a ShowState.
#pragma once

#include <cstdint>

#include "show_state.hpp"

namespace tavir {

// Leaves scene_frame() and output_frame() as clearing a frame, drawing the
// opening and main layers into it, copying it to a second frame and drawing
// the overlay layer into that one would; whatever the state's frames held before.
void render_pass(ShowState& state, int32_t t);

}  // namespace tavir
