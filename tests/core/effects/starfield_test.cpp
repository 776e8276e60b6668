/*
 * Checks the starfield from its random start table to the finished pixels. The start table is
 * built once per suite; starfield_place derives the shared work table from it for a tick, and
 * starfield_draw plots that work table, so a tick has to be placed before it is drawn. Further
 * tests compare whole frames with recorded hashes and run through the opening ticks. The
 * parameterised tests go round the shared work table and hand draw_stars a table with one chosen
 * star, to pin projection, grey level and clipping.
 */
#include "core/effects/starfield.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/effects/random15.hpp"
#include "recorded/starfield_frames.hpp"
#include "support/recorded_hashes.hpp"

namespace tavir {
namespace {

// Never a grey and never top byte 0, so every plotted pixel is told apart from it.
constexpr uint32_t untouched = 0x80FF00FF;

std::unique_ptr<Frame> blank_frame() {
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(untouched);
    return frame;
}

class StarfieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The expected tables depend on a newly constructed generator: numbers taken from it
        // before the build would shift every star.
        Random15 random;
        build_star_tables(random);
    }
};

TEST_F(StarfieldTest, StartTableTakesFourNumbersPerStarInOrder) {
    struct Case {
        int index;
        Star star;
    };
    const Case cases[] = {
        {0, {-459.0f, -33.0f, 834.0f, 1.5f}},
        {1, {-331.0f, 224.0f, 5978.0f, 1.358f}},
        {2, {462.0f, -36.0f, 6205.0f, 1.145f}},
        {2999, {-147.0f, 268.0f, 1758.0f, 1.247f}},
    };
    for (const Case& c : cases) {
        const Star& star = star_start_table()[c.index];
        SCOPED_TRACE(c.index);
        EXPECT_EQ(star.x, c.star.x);
        EXPECT_EQ(star.y, c.star.y);
        EXPECT_EQ(star.depth, c.star.depth);
        EXPECT_EQ(star.speed, c.star.speed);
    }
}

TEST_F(StarfieldTest, PlaceRoundsTheDepthOnceFromDouble) {
    struct Case {
        int32_t tick;
        int index;
        float depth;
    };
    // The last three come out 443.90002, 1479 and 546 if t * speed is rounded to float first.
    const Case cases[] = {
        {556, 0, 0.0f},
        {557, 0, -1.5f},
        {100, 83, 443.8999938964844f},
        {2000, 3, 1478.9998779296875f},
        {4000, 1, 545.9998168945312f},
    };
    // Depth is the start depth minus tick * speed and runs on past zero: star 0 has 834 - 556 *
    // 1.5 = 0, and one tick later -1.5. The other three fields must come through unchanged.
    for (const Case& c : cases) {
        starfield_place(c.tick);
        const Star& start = star_start_table()[c.index];
        const Star& star = star_work_table()[c.index];
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(star.depth, c.depth);
        EXPECT_EQ(star.x, start.x);
        EXPECT_EQ(star.y, start.y);
        EXPECT_EQ(star.speed, start.speed);
    }
}

TEST_F(StarfieldTest, TickZeroWorkTableIsTheStartTable) {
    // Placing tick 3000 first moves the work table away from the start, so the match below must
    // come from placing tick 0.
    starfield_place(3000);
    starfield_place(0);
    for (int i = 0; i < star_count; ++i) {
        const Star& a = star_start_table()[i];
        const Star& b = star_work_table()[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.depth == b.depth && a.speed == b.speed) << "star " << i;
    }
}

TEST_F(StarfieldTest, PlacingTheSameTickTwiceGivesTheSameTable) {
    starfield_place(1234);
    // This has to be a copy, because the calls below overwrite the work table. Going to another
    // tick and back shows that a placement does not build on the one before it.
    const StarTable first = star_work_table();
    starfield_place(4239);
    starfield_place(1234);
    for (int i = 0; i < star_count; ++i) {
        ASSERT_EQ(first[i].depth, star_work_table()[i].depth) << "star " << i;
    }
}

TEST_F(StarfieldTest, PixelsOfTheShow) {
    struct Case {
        int32_t tick;
        int x;
        int y;
        uint32_t pixel;
    };
    const Case cases[] = {
        {0, 160, 100, 0x000000},  // a star at the centre is black
        {2, 15, 11, 0xFFFFFF},    // distance 170, the brightest level
        {5, 14, 10, 0x000000},    // distance 171 wraps to level 0
        {14, 1, 142, 0xF6F6F6},   // column 1 is lit
        {0, 262, 1, 0xD5D5D5},    // row 1 is lit
        {9, 319, 107, 0xEEEEEE},  // the last column
        {2, 152, 199, 0x949494},  // the last row
    };
    for (const Case& c : cases) {
        auto frame = blank_frame();
        starfield_place(c.tick);
        starfield_draw(*frame);
        EXPECT_EQ(frame->at(c.x, c.y), c.pixel) << "tick " << c.tick << " at " << c.x << "," << c.y;
    }
}

// The frames at the ticks of tests/data/starfield_frames.txt hash as recorded there.
TEST_F(StarfieldTest, WholeFramesOfTheShow) {
    const std::vector<testing::RecordedRow> rows = testing::read_rows(testing::recorded::starfield_frames, 2);
    // Without this an empty recording would pass, as the loop would compare nothing.
    ASSERT_FALSE(rows.empty());
    std::vector<testing::RecordedRow> table;
    for (const testing::RecordedRow& row : rows) {
        const int32_t tick = std::stoi(row.words.at(0));
        auto frame = blank_frame();
        starfield_place(tick);
        starfield_draw(*frame);
        // The hash takes in the background as well as the stars, so changing the untouched colour
        // would call for new recorded values. When hashes are being printed, the comparison is
        // skipped and the new table is written out instead.
        const std::string hash = testing::hash_word(testing::fnv1a_64(*frame));
        table.push_back({{row.words[0], hash}, row.note});
        if (!testing::printing_hashes()) {
            EXPECT_EQ(hash, row.words.at(1)) << "tick " << tick;
        }
    }
    if (testing::printing_hashes()) testing::print_table(testing::recorded::starfield_frames, table);
}

// Covers the stars at depth 0 (ticks 468, 556, 1082) and the five quotients
// beyond int32 (ticks 400, 650, 1065, 1800, 3000): the sanitizer build checks
// that none of them converts or adds out of range.
TEST_F(StarfieldTest, EveryTickOfTheOpeningKeepsRowZeroAndColumnZeroDark) {
    // One frame serves all the ticks and is not reset in between, so a pixel plotted in row 0 or
    // column 0 at any tick is still there for the checks after the loop.
    auto frame = blank_frame();
    for (int32_t tick = 0; tick < 4240; ++tick) {
        starfield_place(tick);
        starfield_draw(*frame);
    }
    for (int x = 0; x < frame_width; ++x) ASSERT_EQ(frame->at(x, 0), untouched) << "column " << x;
    for (int y = 0; y < frame_height; ++y) ASSERT_EQ(frame->at(0, y), untouched) << "row " << y;
}

// Hand-made stars at depth 256 land on (x + 160, y + 100) exactly.
struct OneStar {
    const char* what;
    Star star;
    int x;  // where it lands, or -1 when nothing may be drawn
    int y;
    uint32_t pixel;
};

class OneStarTest : public ::testing::TestWithParam<OneStar> {
protected:
    static void SetUpTestSuite() {
        Random15 random;
        build_star_tables(random);
    }
};

TEST_P(OneStarTest, PlotsOrSkips) {
    const OneStar& c = GetParam();
    // The other stars are zeroed, and a star at depth 0 is not drawn, so only star 1500 can leave
    // a mark. Comparing the whole frame also catches a pixel plotted in the wrong place.
    StarTable stars{};
    stars[1500] = c.star;
    auto frame = blank_frame();
    draw_stars(*frame, stars);
    auto expected = blank_frame();
    if (c.x >= 0) expected->at(c.x, c.y) = c.pixel;
    for (int i = 0; i < frame_pixels; ++i) {
        ASSERT_EQ(frame->pixels[i], expected->pixels[i]) << "pixel " << i % frame_width << "," << i / frame_width;
    }
}

// A star lands at x * 256 / depth, truncated toward zero, plus the centre; a negative depth
// mirrors it, so (-10, 20) at -256 gives (170, 80). For x = -159.5 the quotient becomes -159 and
// the column 1, where truncating after adding 160 would give 0. The grey is 1.5 times the distance
// of the plotted pixel from the centre, cut to a whole number and wrapped at 256: 159 gives 238,
// or 0xEE, and 171 gives 256, or 0.
INSTANTIATE_TEST_SUITE_P(
    Stars, OneStarTest,
    ::testing::Values(OneStar{"centre", {0.0f, 0.0f, 500.0f, 1.0f}, 160, 100, 0x000000},
                      OneStar{"centre behind", {0.0f, 0.0f, -7.0f, 1.0f}, 160, 100, 0x000000},
                      OneStar{"depth zero", {0.0f, 0.0f, 0.0f, 1.0f}, -1, 0, 0},
                      OneStar{"depth minus zero", {0.0f, 0.0f, -0.0f, 1.0f}, -1, 0, 0},
                      OneStar{"mirrored", {-10.0f, 20.0f, -256.0f, 1.0f}, 170, 80, 0x212121},
                      OneStar{"level 1 from 1.5", {1.0f, 0.0f, 256.0f, 1.0f}, 161, 100, 0x010101},
                      OneStar{"level 4 from 4.5", {0.0f, 3.0f, 256.0f, 1.0f}, 160, 103, 0x040404},
                      OneStar{"distance 170", {159.0f, 62.0f, 256.0f, 1.0f}, 319, 162, 0xFFFFFF},
                      OneStar{"distance 171", {159.0f, 63.0f, 256.0f, 1.0f}, 319, 163, 0x000000},
                      OneStar{"distance 187", {-159.0f, -99.0f, 256.0f, 1.0f}, 1, 1, 0x181818},
                      OneStar{"truncated up to column 1", {-159.5f, 0.0f, 256.0f, 1.0f}, 1, 100, 0xEEEEEE},
                      OneStar{"column 0", {-160.5f, 0.0f, 256.0f, 1.0f}, -1, 0, 0},
                      OneStar{"column 320", {160.0f, 0.0f, 256.0f, 1.0f}, -1, 0, 0},
                      OneStar{"row 0", {0.0f, -100.0f, 256.0f, 1.0f}, -1, 0, 0},
                      OneStar{"row 200", {0.0f, 100.0f, 256.0f, 1.0f}, -1, 0, 0},
                      OneStar{"x beyond int32", {1.0f, 0.0f, 1e-30f, 1.0f}, -1, 0, 0},
                      OneStar{"y beyond int32", {0.0f, -1.0f, 1e-30f, 1.0f}, -1, 0, 0},
                      // 499 * 256 / depth is 2147483516.67: it fits int32, adding the centre would not.
                      OneStar{"x just inside int32", {499.0f, 0.0f, 0x1.f30002p-15f, 1.0f}, -1, 0, 0},
                      OneStar{"y just inside int32", {0.0f, 499.0f, 0x1.f30002p-15f, 1.0f}, -1, 0, 0}),
    [](const ::testing::TestParamInfo<OneStar>& info) {
        // Test names may hold only letters, digits and underscores, so "level 1 from 1.5" becomes
        // "level_1_from_1_5". Labels must still differ after this replacement, since names within
        // the suite have to be unique.
        std::string name = info.param.what;
        for (char& ch : name) {
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char can have.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

}  // namespace
}  // namespace tavir
