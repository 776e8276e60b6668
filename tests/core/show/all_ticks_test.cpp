// Renders every tick of the show, fade included, through the frame pass. Under
// the sanitizer build this is the whole-show check; everywhere it holds the
// frames to the rules of when each layer may draw, and to the bit: each shard's
// frames hash to a recorded value, so a build whose arithmetic rounds one
// pixel of one tick differently (another compiler, another maths library, the
// browser) fails here even where no golden frame looks. The hashes are in
// tests/data/all_ticks.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "core/show/timing.hpp"
#include "recorded/all_ticks.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

constexpr int32_t last_tick = fade_end_tick;
// Thirteen shards, so ctest renders the show in parallel.
constexpr int shard_count = 13;
constexpr int32_t shard_ticks = (last_tick + shard_count) / shard_count;
constexpr int32_t shard_first(int shard) { return shard * shard_ticks; }
constexpr int32_t shard_last(int shard) { return std::min(shard_first(shard) + shard_ticks - 1, last_tick); }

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

    // The whole table, once every shard has run in this process.
    static void TearDownTestSuite() {
        if (!testing::printing_hashes()) return;
        std::vector<testing::RecordedRow> table;
        for (int shard = 0; shard < shard_count; ++shard) {
            if (!computed[shard]) return;
            table.push_back({{std::to_string(shard_first(shard)), std::to_string(shard_last(shard)),
                              testing::hash_word(*computed[shard])},
                             ""});
        }
        testing::print_table(testing::recorded::all_ticks, table);
    }

    static inline std::unique_ptr<ShowState> state;
    static inline std::array<std::optional<uint64_t>, shard_count> computed;
};

TEST_P(AllTicks, RenderEachTickWithinTheLayersWindowsToTheBit) {
    const int shard = GetParam();
    const int32_t first = shard_first(shard);
    const int32_t last = shard_last(shard);
    uint64_t hash = testing::fnv1a_offset;
    for (int32_t t = first; t <= last; ++t) {
        render_pass(*state, t);
        if (scene_idle(t)) {
            ASSERT_TRUE(is_black(state->scene_frame())) << "tick " << t;
        }
        if (overlay_idle(t)) {
            ASSERT_EQ(state->output_frame().pixels, state->scene_frame().pixels) << "tick " << t;
        }
        hash = testing::fnv1a_64(state->output_frame(), hash);
        hash = testing::fnv1a_64(state->scene_frame(), hash);
    }
    computed[shard] = hash;
    if (testing::printing_hashes()) return;
    const std::vector<testing::RecordedRow> rows = testing::read_rows(testing::recorded::all_ticks, 3);
    ASSERT_EQ(rows.size(), size_t{shard_count}) << "one row a shard in " << testing::recorded::all_ticks.path;
    const testing::RecordedRow& row = rows[shard];
    ASSERT_EQ(row.words.size(), 3u);
    ASSERT_EQ(row.words[0] + " " + row.words[1], std::to_string(first) + " " + std::to_string(last))
        << "the recorded shards are not this sweep's";
    EXPECT_EQ(testing::hash_word(hash), row.words[2])
        << "ticks " << first << " to " << last << "; a golden frame failing too tells which picture moved";
}

INSTANTIATE_TEST_SUITE_P(Shards, AllTicks, ::testing::Range(0, shard_count));

}  // namespace
}  // namespace tavir
