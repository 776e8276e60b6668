// Renders every tick of the show, fade included, through the frame pass. Under
// the sanitizer build this is the whole-show check; everywhere it also holds
// the frames to the rules of when each layer may draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"

namespace tavir {
namespace {

constexpr int32_t last_tick = 26000;
// Thirteen shards, so ctest renders the show in parallel.
constexpr int shard_count = 13;
constexpr int32_t shard_ticks = (last_tick + shard_count) / shard_count;

bool is_black(const Frame& frame) {
    return std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint32_t word) { return word == 0; });
}

// Ticks at which no overlay row runs, so the presented picture is the scene.
bool overlay_idle(int32_t t) {
    return t < 9538 || (t > 14700 && t < 15062) || (t > 16299 && t < 16954) || t > 25099;
}

// Ticks at which neither scene layer runs, so the scene stays cleared.
bool scene_idle(int32_t t) { return t > 16393; }

class AllTicks : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { state = std::make_unique<ShowState>(); }
    static inline std::unique_ptr<ShowState> state;
};

TEST_P(AllTicks, RenderEachTickWithinTheLayersWindows) {
    const int32_t first = GetParam() * shard_ticks;
    const int32_t last = std::min(first + shard_ticks - 1, last_tick);
    for (int32_t t = first; t <= last; ++t) {
        render_pass(*state, t);
        if (scene_idle(t)) {
            ASSERT_TRUE(is_black(state->scene_frame)) << "tick " << t;
        }
        if (overlay_idle(t)) {
            ASSERT_EQ(state->output_frame.pixels, state->scene_frame.pixels) << "tick " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, AllTicks, ::testing::Range(0, shard_count));

}  // namespace
}  // namespace tavir
