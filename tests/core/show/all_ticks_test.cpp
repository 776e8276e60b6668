// Renders every tick of the show, fade included, through the frame pass. Under
// the sanitizer build this is the whole-show check; everywhere it holds the
// frames to the rules of when each layer may draw, and to the bit: each shard's
// frames hash to a recorded value, so a build whose arithmetic rounds one
// pixel of one tick differently (another compiler, another maths library, the
// browser) fails here even where no golden frame looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "show/frame_pass.hpp"
#include "show/show_state.hpp"
#include "show/timing.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

constexpr int32_t last_tick = fade_end_tick;
// Thirteen shards, so ctest renders the show in parallel.
constexpr int shard_count = 13;
constexpr int32_t shard_ticks = (last_tick + shard_count) / shard_count;

// Per shard, FNV-1a 64 running over the output and then the scene frame of
// each of its ticks in order. Regenerate with scripts/regenerate-hashes.sh,
// only after a picture changed on purpose and its stills were checked by eye
// (the golden frames change with it).
constexpr uint64_t shard_hashes[shard_count] = {
    // recorded hashes: shard_hashes
    0xe38a4a854a7fcf65ull,  // ticks 0 to 2000
    0x76f108e5948dd7a5ull,  // ticks 2001 to 4001
    0xf9d778099edf0cf9ull,  // ticks 4002 to 6002
    0xf3be279daa88aa09ull,  // ticks 6003 to 8003
    0x82e510b2a45296a1ull,  // ticks 8004 to 10004
    0x3a10a9a2d1cd5cb3ull,  // ticks 10005 to 12005
    0xa15d0080935a54d5ull,  // ticks 12006 to 14006
    0xed89b13c8a173f20ull,  // ticks 14007 to 16007
    0xcdcff50993f0be6cull,  // ticks 16008 to 18008
    0x36ae5873da0c5ed5ull,  // ticks 18009 to 20009
    0xde2f12ef6a76a445ull,  // ticks 20010 to 22010
    0x1e8eb78fd98a9a35ull,  // ticks 22011 to 24011
    0x2505af55352d83a5ull,  // ticks 24012 to 26000
    // end of recorded hashes
};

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
        std::vector<std::string> table;
        for (int shard = 0; shard < shard_count; ++shard) {
            if (!computed[shard]) return;
            const int32_t first = shard * shard_ticks;
            table.push_back(testing::source_line("    0x%016llxull,  // ticks %d to %d",
                                                 static_cast<unsigned long long>(*computed[shard]), first,
                                                 std::min(first + shard_ticks - 1, last_tick)));
        }
        testing::print_hash_table(__FILE__, "shard_hashes", table);
    }

    static inline std::unique_ptr<ShowState> state;
    static inline std::array<std::optional<uint64_t>, shard_count> computed;
};

TEST_P(AllTicks, RenderEachTickWithinTheLayersWindowsToTheBit) {
    const int shard = GetParam();
    const int32_t first = shard * shard_ticks;
    const int32_t last = std::min(first + shard_ticks - 1, last_tick);
    uint64_t hash = testing::fnv1a_offset;
    for (int32_t t = first; t <= last; ++t) {
        render_pass(*state, t);
        if (scene_idle(t)) {
            ASSERT_TRUE(is_black(state->scene_frame)) << "tick " << t;
        }
        if (overlay_idle(t)) {
            ASSERT_EQ(state->output_frame.pixels, state->scene_frame.pixels) << "tick " << t;
        }
        hash = testing::fnv1a_64(state->output_frame, hash);
        hash = testing::fnv1a_64(state->scene_frame, hash);
    }
    computed[shard] = hash;
    if (testing::printing_hashes()) return;
    EXPECT_EQ(hash, shard_hashes[shard]) << "ticks " << first << " to " << last << " now hash to 0x" << std::hex
                                         << hash << "; a golden frame failing too tells which picture moved";
}

INSTANTIATE_TEST_SUITE_P(Shards, AllTicks, ::testing::Range(0, shard_count));

}  // namespace
}  // namespace tavir
