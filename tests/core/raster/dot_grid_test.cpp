/*
 * Checks a wipe made of 16 columns and 10 rows of discs that grow with progress. Progress is
 * turned into one size per column, and a 20x20 mask is scaled to that size round each disc's
 * centre. The size values are checked first, then the single disc against a per-pixel reference,
 * and then the grid against 160 single discs, so the grid tests mean little if the single disc is
 * wrong. Mask value 1 is outside; other values are painted with the full 32-bit colour word.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/assets/assets.hpp"
#include "core/raster/dot_grid.hpp"
#include "raster_fixtures.hpp"

namespace tavir {
namespace {

using test::changed_pixels;
using test::patterned_frame;

using Sizes = std::array<uint8_t, 16>;

// The disc as drawn for the wipe: inside columns per row, 0 inside, 1 outside.
std::array<uint8_t, 400> disc_mask() {
    const int ranges[20][2] = {{6, 13}, {4, 14}, {3, 16}, {2, 17}, {1, 17}, {1, 18}, {0, 18},
                               {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 19}, {0, 18},
                               {1, 18}, {2, 17}, {2, 17}, {3, 16}, {5, 15}, {7, 12}};
    std::array<uint8_t, 400> mask{};
    for (int r = 0; r < 20; ++r) {
        // Both ends of a range are inside: {6, 13} in row 0 gives eight cells of 0 and twelve of
        // 1.
        for (int c = 0; c < 20; ++c) mask[r * 20 + c] = c >= ranges[r][0] && c <= ranges[r][1] ? 0 : 1;
    }
    return mask;
}

// Inside everywhere but an asymmetric notch, and inside values other than 0.
std::array<uint8_t, 400> notched_mask() {
    std::array<uint8_t, 400> mask{};
    // Gives 0 and 2 to 6 but never 1, so a painter that took every non-zero value for outside
    // would fail.
    for (int i = 0; i < 400; ++i) mask[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 2 + i % 5);
    // Three cells at the top right and one at row 17, column 2 have no mirror image, so a flipped
    // or transposed mask gives another picture.
    mask[0 * 20 + 19] = 1;
    mask[1 * 20 + 19] = 1;
    mask[1 * 20 + 18] = 1;
    mask[17 * 20 + 2] = 1;
    return mask;
}

TEST(DotGridSizes, TwoPhasesOfGrowth) {
    // The sizes fit first + (last - first) * c / 16 for column c, cut to an integer. Up to 0.3
    // first grows from 0 to 36 while last is 0; from there to 0.6 last grows to 36 as well. At
    // 0.25 first is 30, so column 1 has 28.125, hence 28, and column 15 has 1.875, hence 1.
    const struct {
        float progress;
        Sizes sizes;
    } cases[] = {
        {0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.25f, {30, 28, 26, 24, 22, 20, 18, 16, 15, 13, 11, 9, 7, 5, 3, 1}},
        {0.1f, {12, 11, 10, 9, 9, 8, 7, 6, 6, 5, 4, 3, 3, 2, 1, 0}},
        {0.3f, {36, 33, 31, 29, 27, 24, 22, 20, 18, 15, 13, 11, 9, 6, 4, 2}},  // just above 0.3
        {0.5f, {36, 35, 34, 33, 33, 32, 31, 30, 30, 29, 28, 27, 27, 26, 25, 24}},
        {0.6f, {36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36}},  // just above 0.6
        {0.75f, {36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36}},
        {1.0f, {36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36}},
        // Negative progress is clamped to no disc instead of wrapping to 255-ish.
        {-0.25f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-1e30f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(dot_grid_sizes(c.progress), c.sizes) << "progress " << c.progress;
}

TEST(DotGridSizes, JustBelowTheBoundaryStaysInTheFirstPhase) {
    // 0.3 as a double lies above 0.29999998f: first = 36 * 0.9999999, last 0.
    const Sizes sizes = dot_grid_sizes(0.29999998f);
    // The second phase would give exactly 36 here, so 35 proves the first. Column 15 has just
    // under 36 / 16 = 2.25, hence 2.
    EXPECT_EQ(sizes[0], 35);
    EXPECT_EQ(sizes[15], 2);
}

TEST(FillDot, Disc36AtTenTenCoversTheCorner) {
    const auto mask = disc_mask();
    auto frame = patterned_frame();
    // The box starts at 10 - 18 = -8, so frame column 0 is box column 8, and 8 * 20 / 36 = 4.4
    // gives mask column 4. Rows work alike.
    fill_dot(*frame, mask.data(), 10, 10, 36, 36, 0x11223344);
    EXPECT_EQ(frame->at(0, 0), 0x11223344u);  // mask cell (4, 4)
}

TEST(FillDot, OnePixelDiscReadsOnlyTheOutsideCorner) {
    const auto mask = disc_mask();
    auto frame = patterned_frame();
    const auto before = *frame;
    // A 1x1 box samples mask cell (0, 0), which is outside because row 0 is inside only from
    // column 6 to 13.
    fill_dot(*frame, mask.data(), 100, 100, 1, 1, 0x11223344);
    EXPECT_EQ(changed_pixels(before, *frame).count, 0);
}

TEST(FillDot, EmptyOrFarOffDiscsDrawNothing) {
    const auto mask = notched_mask();
    // Size 36 round -19 covers -37 to -2, and round 339 it starts at 321, so both miss the frame.
    // Sizes of 0 or less count as empty.
    const struct {
        int cx, cy, w, h;
    } cases[] = {{100, 100, 0, 36}, {100, 100, 36, 0},   {100, 100, -36, 36},      {100, 100, 36, INT32_MIN},
                 {-19, 100, 36, 36}, {339, 100, 36, 36}, {100, -19, 36, 36},       {100, 218, 36, 36},
                 {INT32_MIN, 0, 36, 36}, {INT32_MAX, INT32_MAX, 36, 36}};
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        fill_dot(*frame, mask.data(), c.cx, c.cy, c.w, c.h, 0x11223344);
        EXPECT_EQ(changed_pixels(before, *frame).count, 0) << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
    }
}

TEST(FillDot, ClipsAtEachEdgeLikeThePerPixelRule) {
    const auto mask = notched_mask();
    const struct {
        int cx, cy, w, h;
        int x0, x1, y0, y1;  // the visible part of the box
    } cases[] = {
        {0, 100, 20, 20, 0, 9, 90, 109},     {319, 100, 20, 20, 309, 319, 90, 109},
        {160, 0, 20, 20, 150, 169, 0, 9},    {160, 199, 20, 20, 150, 169, 189, 199},
        {-17, 100, 36, 36, 0, 0, 82, 117},   {336, 100, 36, 36, 318, 319, 82, 117},
        {10, 10, 36, 36, 0, 27, 0, 27},      {310, 190, 36, 36, 292, 319, 172, 199},
        {160, 100, 400, 250, 0, 319, 0, 199},
    };
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        auto expected = patterned_frame();
        const auto before = *frame;
        fill_dot(*frame, mask.data(), c.cx, c.cy, c.w, c.h, 0x11223344);
        // The bounds start inverted, so the first pixel reported sets all four.
        int lo_x = frame_width, hi_x = -1, lo_y = frame_height, hi_y = -1;
        test::reference_scaled_box(c.cx, c.cy, 20, 20, c.w, c.h, [&](int x, int y, int row, int col) {
            // The bounds are taken before the mask is tested, so they describe the visible box and
            // not just the painted cells.
            lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x), lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
            if (mask[row * 20 + col] != 1) expected->at(x, y) = 0x11223344;
        });
        // Holds the reference itself to bounds worked out by hand: width 36 round -17 covers -35
        // to 0, so only column 0 is visible.
        EXPECT_EQ((std::array{lo_x, hi_x, lo_y, hi_y}), (std::array{c.x0, c.x1, c.y0, c.y1}))
            << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
        EXPECT_TRUE(frame->pixels == expected->pixels) << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
        // Keeps a case from passing merely because neither frame was drawn on.
        EXPECT_GT(changed_pixels(before, *frame).count, 0);
    }
}

TEST(FillDot, WritesTheWholeWord) {
    auto mask = notched_mask();
    mask.fill(0);
    auto frame = patterned_frame();
    // Size 4 round 50 covers 48 to 51, so the pixels read below are opposite corners of the box.
    fill_dot(*frame, mask.data(), 50, 50, 4, 4, wipe_white);
    EXPECT_EQ(frame->at(48, 48), 0xFFFFFFFFu);
    EXPECT_EQ(frame->at(51, 51), 0xFFFFFFFFu);
    fill_dot(*frame, mask.data(), 50, 50, 4, 4, wipe_black);
    EXPECT_EQ(frame->at(48, 48), 0x00000000u);
}

// Every disc through fill_dot, grid row by grid row: the rule fill_dot_grid keeps.
void reference_grid(Frame& frame, const uint8_t* mask, const Sizes& sizes, uint32_t colour) {
    // Centres lie 20 pixels apart, starting at 10. Discs larger than 20 can overlap, but with one
    // colour their order does not affect the result.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 16; ++c) fill_dot(frame, mask, 10 + 20 * c, 10 + 20 * r, sizes[c], sizes[c], colour);
}

// Masks whose rows hold several runs, up to ten, and random ones.
std::array<uint8_t, 400> striped_mask(int period) {
    std::array<uint8_t, 400> mask{};
    // The stripes move by one column every three rows. With period 2 inside and outside cells
    // alternate, which gives ten runs in a row.
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) mask[r * 20 + c] = (c + r / 3) % period == 0 ? 1 : 0;
    return mask;
}

std::array<uint8_t, 400> random_mask(uint32_t seed) {
    std::array<uint8_t, 400> mask{};
    for (uint8_t& cell : mask) {
        // The arithmetic wraps modulo 2^32, and a given seed always produces the same mask, so a
        // failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        cell = static_cast<uint8_t>(seed >> 29);  // 0..7, value 1 outside
    }
    return mask;
}

TEST(FillDotGrid, MatchesTheDiscsOneByOne) {
    const std::array<uint8_t, 400> masks[] = {
        dot_mask, disc_mask(), notched_mask(), striped_mask(2), striped_mask(3), random_mask(1), random_mask(7),
    };
    // A disc of size 40 covers rows 20r - 10 to 20r + 29, so a frame row meets at most two discs
    // of a column. At 41 the last row is 20r + 30, where disc r + 2 begins, and three can meet.
    const Sizes size_cases[] = {
        dot_grid_sizes(0.25f), dot_grid_sizes(0.1f), dot_grid_sizes(0.3f), dot_grid_sizes(0.5f),
        dot_grid_sizes(0.6f),
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},       // growing to the right
        {40, 39, 38, 37, 36, 35, 34, 33, 21, 20, 19, 0, 1, 0, 2, 0},   // the tallest banded discs, and gaps
        {41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40},            // one disc too tall for two bands
        {255, 1, 200, 7, 0, 90, 13, 64, 3, 128, 36, 5, 250, 2, 77, 19},
    };
    for (size_t m = 0; m < std::size(masks); ++m) {
        for (const Sizes& sizes : size_cases) {
            auto frame = patterned_frame();
            auto expected = patterned_frame();
            fill_dot_grid(*frame, masks[m].data(), sizes, 0x11223344u);
            reference_grid(*expected, masks[m].data(), sizes, 0x11223344u);
            ASSERT_TRUE(frame->pixels == expected->pixels) << "mask " << m << " sizes from " << int{sizes[0]};
        }
    }
}

TEST(DrawDotGrid, MatchesTheDiscsOneByOneAtEveryProgress) {
    // Every size the wipe can take, each column's and their mixes, in steps
    // finer than one size step (1/120 of progress).
    for (int n = 0; n <= 1300; ++n) {
        // The last step is 0.65, past the point where the sizes stop at 36. A step moves the
        // leading size by 0.0005 * 120 = 0.06, so no whole size is jumped over.
        const float progress = static_cast<float>(n) * 0.0005f;
        auto frame = patterned_frame();
        auto expected = patterned_frame();
        draw_dot_grid(*frame, progress, wipe_white);
        reference_grid(*expected, dot_mask.data(), dot_grid_sizes(progress), wipe_white);
        ASSERT_TRUE(frame->pixels == expected->pixels) << "progress " << progress;
    }
}

TEST(DrawDotGrid, ProgressZeroLeavesTheFrame) {
    auto frame = patterned_frame();
    const auto before = *frame;
    // Both values give size 0 in all columns. The calls share one frame, so the single comparison
    // covers both.
    draw_dot_grid(*frame, 0.0f, wipe_white);
    draw_dot_grid(*frame, -0.5f, wipe_white);
    EXPECT_EQ(changed_pixels(before, *frame).count, 0);
}

TEST(DrawDotGrid, FullSizeDiscsCoverTheWholeFrame) {
    // Discs of size 36 at a spacing of 20 overlap by 16 pixels, and that overlap has to fill
    // whatever the mask leaves open at the corners of each box.
    for (float progress : {0.6f, 0.75f, 1.0f}) {
        auto frame = patterned_frame();
        draw_dot_grid(*frame, progress, wipe_white);
        for (uint32_t pixel : frame->pixels) ASSERT_EQ(pixel, wipe_white) << "progress " << progress;
    }
}

TEST(DrawDotGrid, RightmostColumnIsStillClearAtOneTenth) {
    // Column 15 has size 0 and column 14 a 1-pixel disc at x = 290.
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_dot_grid(*frame, 0.1f, wipe_black);
    const auto changed = changed_pixels(before, *frame);
    // This is an upper limit because a 1-pixel disc samples only mask cell (0, 0) and may paint
    // nothing.
    EXPECT_LE(changed.x1, 290);
    // Column 0 already has size 12, so its centres at x = 10 must be painted.
    for (int r = 0; r < 10; ++r) EXPECT_EQ(frame->at(10, 10 + 20 * r), wipe_black) << "row " << r;
}

}  // namespace
}  // namespace tavir
