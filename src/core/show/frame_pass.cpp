#include "frame_pass.hpp"

#include <algorithm>

#include "script.hpp"

namespace tavir {

void render_pass(ShowState& state, int32_t t) {
    // The scene layers on a blank frame: where the first routine writes every
    // word (rotozoomers, tunnels) the clear is skipped, as it would only be
    // overwritten, and where no routine runs the scene is the black frame.
    FramePainter scene(state.scene_work, nullptr, FramePainter::Target::blank);
    ScriptContext scene_context{scene, &state.images};
    run_script(opening_script(), scene_context, t);
    run_script(main_script(), scene_context, t);

    if (scene.blank()) {
        // The overlay on a clear frame of its own; the lenses read the black one.
        state.pictures = ShowState::Pictures::black;
        FramePainter overlay(state.overlay_work, &state.scene_frame(), FramePainter::Target::blank);
        ScriptContext overlay_context{overlay, &state.images};
        run_script(overlay_script(), overlay_context, t);
        if (!overlay.blank()) state.pictures = ShowState::Pictures::black_overlaid;
        return;
    }
    // Over a scene, in place: only the parts the overlay draws over are copied
    // first, where a whole copy of the scene used to be drawn on.
    state.saved_spans.fill(SavedSpan{});
    FramePainter overlay(state.scene_work, state.overlay_work, state.saved_spans);
    ScriptContext overlay_context{overlay, &state.images};
    run_script(overlay_script(), overlay_context, t);
    const bool drawn = std::any_of(state.saved_spans.begin(), state.saved_spans.end(),
                                   [](const SavedSpan& span) { return span.first < span.end; });
    state.pictures = drawn ? ShowState::Pictures::scene_overlaid : ShowState::Pictures::scene;
}

}  // namespace tavir
