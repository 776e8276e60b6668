// The frame pass skips work the plain pass does (the clear under a scene that
// writes every word, the clears of a black scene, the copy of a scene no
// overlay draws on), so it is checked against the plain pass itself, written
// out step by step, on frames left full of words no routine writes: a skipped
// step that mattered leaves them showing.
#include "core/show/frame_pass.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/show/layers.hpp"
#include "core/show/timing.hpp"

namespace tavir {
namespace {

// Fourth bytes set too: the rotozoomer keeps a frame's, the wipe's white sets them.
void fill_with_leftovers(Frame& frame) {
    for (int k = 0; k < frame_pixels; ++k) frame.pixels[k] = 0xC3000000u | static_cast<uint32_t>(k * 2654435761u >> 8);
}

TEST(FramePass, LeavesThePlainPassesFramesWhateverTheFramesHeld) {
    auto state = std::make_unique<ShowState>();
    auto scene = std::make_unique<Frame>();
    auto output = std::make_unique<Frame>();
    // The first, middle and last tick of every scene, each kind of first
    // routine among them, and the black ticks after the show.
    for (const Scene& s : show_scenes()) {
        for (int32_t t : {s.first_tick, s.first_tick + (s.last_tick - s.first_tick) / 2, s.last_tick}) {
            scene->pixels.fill(0);
            draw_opening_layer(*scene, t);
            draw_main_layer(*scene, state->images, t);
            *output = *scene;
            draw_overlay_layer(*output, *scene, state->images, t);

            fill_with_leftovers(state->scene_work);
            fill_with_leftovers(state->overlay_work);
            render_pass(*state, t);
            ASSERT_EQ(state->scene_frame().pixels, scene->pixels) << s.name << ", tick " << t;
            ASSERT_EQ(state->output_frame().pixels, output->pixels) << s.name << ", tick " << t;
        }
    }
}

}  // namespace
}  // namespace tavir
