#include "show/frame_pass.hpp"

#include "show/layers.hpp"

namespace tavir {

void render_pass(ShowState& state, int32_t t) {
    state.scene_frame.pixels.fill(0);
    draw_opening_layer(state.scene_frame, t);
    draw_main_layer(state.scene_frame, state.images, t);
    state.output_frame = state.scene_frame;
    draw_overlay_layer(state.output_frame, state.scene_frame, state.images, t);
}

}  // namespace tavir
