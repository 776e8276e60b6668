// One frame of the show: the three layers over the two frames of a ShowState.
#pragma once

#include <cstdint>

#include "show/show_state.hpp"

namespace tavir {

// Leaves both frames as clearing scene_frame, drawing the opening and main
// layers into it, copying it to output_frame and drawing the overlay layer
// into output_frame would; whatever the frames held before.
void render_pass(ShowState& state, int32_t t);

}  // namespace tavir
