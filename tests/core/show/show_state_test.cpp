// The one start-up: a ShowState built later in the same process, after others
// have been built and have drawn, draws the very frames the first one did. A
// table or random source left over from an earlier build would move a picture
// here (it once moved star 0 from x -459 to x 421).
#include "core/show/show_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/show/frame_pass.hpp"
#include "core/show/timing.hpp"

namespace tavir {
namespace {

struct Drawn {
    int32_t tick;
    std::unique_ptr<Frame> scene;
    std::unique_ptr<Frame> output;
};

// The first, middle and last tick of every scene, then the end and the fade.
std::vector<int32_t> ticks_over_every_scene() {
    std::vector<int32_t> ticks;
    for (const Scene& scene : show_scenes()) {
        ticks.push_back(scene.first_tick);
        ticks.push_back(scene.first_tick + (scene.last_tick - scene.first_tick) / 2);
        ticks.push_back(scene.last_tick);
    }
    ticks.push_back(show_end_tick);
    ticks.push_back(fade_end_tick);
    return ticks;
}

std::vector<Drawn> draw(ShowState& state, const std::vector<int32_t>& ticks) {
    std::vector<Drawn> drawn;
    for (int32_t t : ticks) {
        render_pass(state, t);
        drawn.push_back({t, std::make_unique<Frame>(state.scene_frame()), std::make_unique<Frame>(state.output_frame())});
    }
    return drawn;
}

void expect_same(const std::vector<Drawn>& actual, const std::vector<Drawn>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(actual[i].scene->pixels == expected[i].scene->pixels) << what << ": scene at tick " << expected[i].tick;
        EXPECT_TRUE(actual[i].output->pixels == expected[i].output->pixels)
            << what << ": output at tick " << expected[i].tick;
    }
}

bool is_black(const Frame& frame) {
    return std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint32_t word) { return word == 0; });
}

TEST(ShowState, EveryStateBuiltInOneProcessDrawsTheSameFrames) {
    const std::vector<int32_t> ticks = ticks_over_every_scene();
    auto first = std::make_unique<ShowState>();
    const std::vector<Drawn> expected = draw(*first, ticks);
    // Frames worth comparing: the middle of every scene but the break shows something.
    for (size_t i = 0; i < show_scenes().size(); ++i) {
        const Drawn& middle = expected[3 * i + 1];
        EXPECT_EQ(is_black(*middle.output), std::string(show_scenes()[i].name) == "break") << "tick " << middle.tick;
    }

    auto second = std::make_unique<ShowState>();
    expect_same(draw(*second, ticks), expected, "a second state");
    expect_same(draw(*first, ticks), expected, "the first state, after the second was built");

    first.reset();
    second.reset();
    auto third = std::make_unique<ShowState>();
    expect_same(draw(*third, ticks), expected, "a third state, built after the others were gone");
}

}  // namespace
}  // namespace tavir
