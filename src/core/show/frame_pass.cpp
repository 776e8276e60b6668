#include "show/frame_pass.hpp"

#include "show/script.hpp"

namespace tavir {

void render_pass(ShowState& state, int32_t t) {
    // The scene layers on a blank frame: where the first routine writes every
    // word (rotozoomers, tunnels) the clear is skipped, as it would only be
    // overwritten, and where no routine runs the scene is the black frame.
    FramePainter scene(state.scene_work, nullptr, FramePainter::Target::blank);
    ScriptContext scene_context{scene, &state.images};
    run_script(opening_script(), scene_context, t);
    run_script(main_script(), scene_context, t);
    state.scene_black = scene.untouched();

    // The overlay draws on a copy of the scene (a clear one for the black
    // scene), made only once one of its routines runs: where none does, the
    // scene is the picture shown and no second copy of it is made.
    FramePainter overlay(state.overlay_work, &state.scene_frame(),
                         state.scene_black ? FramePainter::Target::blank : FramePainter::Target::source_copy);
    ScriptContext overlay_context{overlay, &state.images};
    run_script(overlay_script(), overlay_context, t);
    state.overlaid = !overlay.untouched();
}

}  // namespace tavir
