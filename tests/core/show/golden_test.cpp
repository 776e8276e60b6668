// Golden frames: FNV-1a 64 hashes of the 256000 bytes of chosen frames, at the
// edges of every row of the three layers (tests/data/golden_frames.txt). Each
// was recorded after looking at the tick's still and checking it against the
// script; a mismatch means a picture changed, so find out why before touching
// a hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/show/frame_pass.hpp"
#include "core/show/show_state.hpp"
#include "recorded/golden_frames.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

using testing::fnv1a_64;

// The golden frames, in their file's order: tick, output hash, scene hash
// ("same" where the overlay draws nothing, so scene and output agree), and what
// the frame shows. The page's test reads the same file.
struct Golden {
    int32_t tick;
    std::string output;
    std::string scene;
    std::string what;
};

std::vector<Golden> golden_frames() {
    std::vector<Golden> frames;
    for (const testing::RecordedRow& row : testing::read_rows(testing::recorded::golden_frames, 3)) {
        frames.push_back({std::stoi(row.words.at(0)), row.words.at(1), row.words.at(2), row.note});
    }
    return frames;
}

TEST(FrameHash, IsFnv1aOverTheBytesInMemoryOrder) {
    // The algorithm's published values for these strings.
    const struct {
        const char* text;
        uint64_t hash;
    } strings[] = {{"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
    for (const auto& c : strings) EXPECT_EQ(fnv1a_64(c.text, std::strlen(c.text)), c.hash) << '"' << c.text << '"';
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0);
    EXPECT_EQ(fnv1a_64(*frame), 0x03702d99714c4325ull);  // also every black frame below
    frame->pixels[0] = 0x11223344u;                     // stored as 44 33 22 11
    EXPECT_EQ(fnv1a_64(*frame), 0xfedad243161e55e5ull);
}

class GoldenFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { state = std::make_unique<ShowState>(); }
    static inline std::unique_ptr<ShowState> state;
};

TEST_F(GoldenFrames, MatchTheRecordedHashes) {
    const std::vector<Golden> frames = golden_frames();
    ASSERT_FALSE(frames.empty());
    std::vector<testing::RecordedRow> table;
    for (const Golden& golden : frames) {
        render_pass(*state, golden.tick);
        const std::string output = testing::hash_word(fnv1a_64(state->output_frame()));
        const std::string scene = testing::hash_word(fnv1a_64(state->scene_frame()));
        const std::string scene_column = scene == output ? "same" : scene;
        table.push_back({{std::to_string(golden.tick), output, scene_column}, golden.what});
        if (testing::printing_hashes()) continue;
        EXPECT_EQ(output, golden.output) << "tick " << golden.tick << " (" << golden.what << ")";
        EXPECT_EQ(scene_column, golden.scene) << "tick " << golden.tick << " (" << golden.what << ")";
    }
    if (testing::printing_hashes()) testing::print_table(testing::recorded::golden_frames, table);
}

TEST_F(GoldenFrames, DoNotDependOnTheTicksRenderedBefore) {
    if (testing::printing_hashes()) GTEST_SKIP() << "printing the table, not comparing";
    // Every picture is a function of its tick: render in reverse and compare.
    const std::vector<Golden> frames = golden_frames();
    for (auto golden = frames.rbegin(); golden != frames.rend(); ++golden) {
        render_pass(*state, golden->tick);
        EXPECT_EQ(testing::hash_word(fnv1a_64(state->output_frame())), golden->output) << "tick " << golden->tick;
    }
}

}  // namespace
}  // namespace tavir
