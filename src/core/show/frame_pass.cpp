#include "show/frame_pass.hpp"

#include "show/layers.hpp"
#include "show/script.hpp"

namespace tavir {

void render_pass(ShowState& state, int32_t t) {
    // The scene layers on a blank scene_frame: where the first routine writes
    // every word (rotozoomers, tunnels) the clear is skipped, as it would
    // only be overwritten.
    FramePainter scene(state.scene_frame, nullptr, FramePainter::Target::blank);
    ScriptContext context{scene, &state.images};
    run_script(opening_script(), context, t);
    run_script(main_script(), context, t);
    if (scene.blank()) {
        // No scene at this tick: both frames black, written without reading either.
        state.scene_frame.pixels.fill(0);
        state.output_frame.pixels.fill(0);
    } else {
        state.output_frame = state.scene_frame;
    }
    draw_overlay_layer(state.output_frame, state.scene_frame, state.images, t);
}

}  // namespace tavir
