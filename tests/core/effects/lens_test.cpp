#include "core/effects/lens.hpp"
#include "core/effects/lens_brighten.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tavir {
namespace {

// Neighbouring source pixels differ in every byte, channels span 0..255 so that
// sums saturate: a wrong source cell, a dropped top byte or a carry into the
// next channel shows.
uint32_t source_word(int x, int y) {
    return (static_cast<uint32_t>((x * 3 + y) & 0xFF) << 24) | (static_cast<uint32_t>((x * 5) & 0xFF) << 16) |
           (static_cast<uint32_t>((y * 7 + x) & 0xFF) << 8) | static_cast<uint32_t>(((x ^ y) * 3) & 0xFF);
}

std::unique_ptr<Frame> fixture_source() {
    auto frame = std::make_unique<Frame>();
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) frame->at(x, y) = source_word(x, y);
    return frame;
}

// The lens drawn cell by cell with every bound test, as the reference for the clipped routine.
void reference_lens(const Frame& source, Frame& target, int64_t cx, int64_t cy) {
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            const int k = j * 64 + i;
            const int64_t x = cx - 32 + i;
            const int64_t y = cy - 32 + j;
            if (!(x > 0 && x < 320 && y > 0 && y < 200)) continue;
            const int64_t sx = x + lens_offset_x()[k];
            const int64_t sy = y + lens_offset_y()[k];
            if (!(sx > 0 && sx < 320 && sy > 0 && sy < 200)) continue;
            const int b = lens_brightness()[k];
            if (b == 0) continue;
            uint32_t word = source.pixels[sy * 320 + sx];
            uint32_t out = word & 0xFF000000u;
            for (int shift : {16, 8, 0}) out |= std::min<uint32_t>((word >> shift & 0xFF) + b, 255u) << shift;
            target.pixels[y * 320 + x] = out;
        }
}

// Every byte value in every lane, with every amount the tables hold: the four
// words at a time step (SSE2, wasm SIMD or the portable loop, whichever this
// build selects) gives the bytes of the one word at a time step, and both the
// saturating sum of each colour byte.
TEST(LensBrighten, FourAtATimeMatchesOneAtATimeForEveryByteAndAmount) {
    for (int amount = 0; amount <= 96; ++amount) {
        for (int b = 0; b < 256; ++b) {
            uint32_t words[4];
            uint32_t add[4];
            for (int n = 0; n < 4; ++n) {
                const auto v = static_cast<uint32_t>((b + 67 * n) & 0xFF);
                words[n] = (v ^ 0xA5u) << 24 | (255u - v) << 16 | (v ^ 0x3Cu) << 8 | v;
                add[n] = brighten_add_word((amount + 29 * n) % 97);
            }
            uint32_t four[4];
            brighten_four(four, words, add);
            for (int n = 0; n < 4; ++n) {
                uint32_t expected = words[n] & 0xFF000000u;
                for (int shift : {16, 8, 0}) {
                    expected |= std::min<uint32_t>((words[n] >> shift & 0xFF) + (add[n] & 0xFF), 255u) << shift;
                }
                ASSERT_EQ(brighten_word(words[n], add[n]), expected) << std::hex << words[n] << " + " << add[n];
                ASSERT_EQ(four[n], expected) << std::hex << words[n] << " + " << add[n] << " lane " << n;
            }
        }
    }
}

class LensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { build_lens_tables(); }
    std::unique_ptr<Frame> source = fixture_source();
    std::unique_ptr<Frame> target = std::make_unique<Frame>();
};

TEST_F(LensTest, TablesHoldTheTellingCells) {
    struct Cell {
        int x, y, brightness, offset_x, offset_y;
    };
    const Cell cells[] = {
        {32, 32, 96, 0, 0}, {31, 32, 93, 0, 0}, {34, 32, 90, -1, 0}, {22, 32, 66, 7, 0},
        {12, 32, 36, 11, 0}, {1, 32, 3, 9, 0},  {0, 32, 0, 9, 0},    {63, 32, 3, -9, 0},
        {32, 63, 3, 0, -9},  {20, 10, 20, 5, 9}, {10, 10, 2, 6, 6},  {0, 0, 0, 9, 9},
    };
    for (const Cell& c : cells) {
        const int k = c.y * 64 + c.x;
        EXPECT_EQ(lens_brightness()[k], c.brightness) << c.x << "," << c.y;
        EXPECT_EQ(lens_offset_x()[k], c.offset_x) << c.x << "," << c.y;
        EXPECT_EQ(lens_offset_y()[k], c.offset_y) << c.x << "," << c.y;
    }
}

TEST_F(LensTest, CentreRowOffsetsRiseAndFallSymmetrically) {
    const int expected[33] = {9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10, 10,
                              10, 9, 9, 8, 8, 7, 7, 6, 5, 5, 4, 3, 2, 1, 0, 0};
    for (int x = 0; x <= 32; ++x) EXPECT_EQ(lens_offset_x()[32 * 64 + x], expected[x]) << x;
    for (int x = 33; x < 64; ++x) EXPECT_EQ(lens_offset_x()[32 * 64 + x], -expected[64 - x]) << x;
    for (int x = 0; x < 64; ++x) EXPECT_EQ(lens_offset_y()[32 * 64 + x], 0) << x;
}

TEST_F(LensTest, BrightDiscHas3149CellsAwayFromRowAndColumnZero) {
    int lit = 0;
    for (int k = 0; k < lens_cells; ++k) {
        if (lens_brightness()[k] <= 0) continue;
        ++lit;
        EXPECT_NE(k % 64, 0) << k;
        EXPECT_NE(k / 64, 0) << k;
    }
    EXPECT_EQ(lit, 3149);
}

TEST_F(LensTest, WritesExactlyTheDiscAroundItsCentre) {
    // A zero target: every written pixel has at least 2 added to each channel, so it changes.
    target->pixels.fill(0);
    draw_lens(*target, *source, 160, 100);
    int changed = 0;
    int min_x = 320, max_x = -1, min_y = 200, max_y = -1;
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) {
            const bool inside = x >= 128 && x < 192 && y >= 68 && y < 132 &&
                                lens_brightness()[(y - 68) * 64 + (x - 128)] > 0;
            const bool written = target->at(x, y) != 0;
            ASSERT_EQ(written, inside) << x << "," << y;
            if (!written) continue;
            ++changed;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
    EXPECT_EQ(changed, 3149);
    EXPECT_EQ(min_x, 129);
    EXPECT_EQ(max_x, 191);
    EXPECT_EQ(min_y, 69);
    EXPECT_EQ(max_y, 131);
}

TEST_F(LensTest, CentreShowsItsOwnPixelBrightenedAndSaturated) {
    const struct {
        uint32_t source, shown;
    } cases[] = {
        {0xAB102030u, 0xAB708090u},  // 16, 32, 48 plus 96; top byte copied
        {0x00C8C8C8u, 0x00FFFFFFu},  // 200 stops at 255
        {0x7FFA649Fu, 0x7FFFC4FFu},  // each channel saturates on its own
        {0xFF000000u, 0xFF606060u},
    };
    for (const auto& c : cases) {
        source->at(160, 100) = c.source;
        draw_lens(*target, *source, 160, 100);
        EXPECT_EQ(target->at(160, 100), c.shown) << std::hex << c.source;
    }
}

TEST_F(LensTest, MatchesTheCellByCellDrawingWhereverItIsClipped) {
    const struct {
        int32_t cx, cy;
    } centres[] = {
        {160, 100}, {10, 100}, {310, 100}, {160, 5}, {160, 195}, {1, 1}, {318, 198}, {-1, 100},
        {100, -1}, {321, 100}, {160, 201}, {-31, 100}, {-32, 100}, {351, 231}, {-100, 100},
        {INT32_MIN, 100}, {100, INT32_MAX}, {INT32_MAX, INT32_MIN},
        // Where the disc first or last fits inside columns 1..319 and rows 1..199.
        {31, 100}, {32, 100}, {288, 100}, {289, 100}, {160, 31}, {160, 32}, {160, 168}, {160, 169},
    };
    auto expected = std::make_unique<Frame>();
    for (const auto& c : centres) {
        for (int k = 0; k < frame_pixels; ++k) target->pixels[k] = expected->pixels[k] = 0x5A5A5A5Au ^ k;
        draw_lens(*target, *source, c.cx, c.cy);
        reference_lens(*source, *expected, c.cx, c.cy);
        EXPECT_EQ(target->pixels, expected->pixels) << c.cx << "," << c.cy;
    }
}

TEST_F(LensTest, NearTheLeftEdgeOnlyColumnsFromOneAreDrawn) {
    target->pixels.fill(0);
    draw_lens(*target, *source, 10, 100);
    for (int y = 0; y < frame_height; ++y) EXPECT_EQ(target->at(0, y), 0u) << y;
    // Footprint column 23 lands on frame column 1, with its own cell's offset and brightness.
    const int k = 32 * 64 + 23;
    const int b = lens_brightness()[k];
    const uint32_t from = source_word(1 + lens_offset_x()[k], 100);
    uint32_t expected = from & 0xFF000000u;
    for (int shift : {16, 8, 0}) expected |= std::min<uint32_t>((from >> shift & 0xFF) + b, 255u) << shift;
    EXPECT_EQ(target->at(1, 100), expected);
}

TEST_F(LensTest, NeverReadsSourceRowOrColumnZero) {
    // At (-1, 100) cell (34, 32) lands on column 1 and would read column 0; at
    // (100, -1) cell (32, 34) lands on row 1 and would read row 0.
    target->pixels.fill(0x12345678u);
    draw_lens(*target, *source, -1, 100);
    EXPECT_EQ(target->at(1, 100), 0x12345678u);
    EXPECT_NE(target->at(20, 100), 0x12345678u);
    draw_lens(*target, *source, 100, -1);
    EXPECT_EQ(target->at(100, 1), 0x12345678u);
    EXPECT_NE(target->at(100, 20), 0x12345678u);
}

TEST_F(LensTest, OffScreenChangesNothing) {
    for (const int32_t cx : {-100, -33, 352, 1000}) {
        target->pixels.fill(0x01020304u);
        draw_lens(*target, *source, cx, 100);
        for (int k = 0; k < frame_pixels; ++k) ASSERT_EQ(target->pixels[k], 0x01020304u) << cx;
    }
}

TEST_F(LensTest, NeverWritesTheSource) {
    const auto before = std::make_unique<Frame>(*source);
    draw_lens(*target, *source, 150, 90);
    EXPECT_EQ(source->pixels, before->pixels);
}

// The frame pass saves only the rows within lens_reach of a lens's centre
// before drawing it over a scene in place: a lens reading or writing beyond
// them would read a row already drawn over, or lose one from the scene.
TEST_F(LensTest, ReadsAndWritesOnlyWithinItsReach) {
    const struct {
        int32_t cx, cy;
    } centres[] = {{160, 100}, {40, 40}, {1, 199}, {300, 5}, {-20, 100}, {160, 215}};
    for (const auto& c : centres) {
        auto inside = [&c](int x, int y) {
            return x >= c.cx - lens_reach && x < c.cx + lens_reach && y >= c.cy - lens_reach && y < c.cy + lens_reach;
        };
        auto elsewhere = std::make_unique<Frame>(*source);
        for (int y = 0; y < frame_height; ++y)
            for (int x = 0; x < frame_width; ++x)
                if (!inside(x, y)) elsewhere->at(x, y) = ~elsewhere->at(x, y);
        target->pixels.fill(0x5A5A5A5Au);
        auto from_elsewhere = std::make_unique<Frame>(*target);
        draw_lens(*target, *source, c.cx, c.cy);
        draw_lens(*from_elsewhere, *elsewhere, c.cx, c.cy);
        ASSERT_EQ(target->pixels, from_elsewhere->pixels) << "centre " << c.cx << "," << c.cy;
        for (int y = 0; y < frame_height; ++y)
            for (int x = 0; x < frame_width; ++x)
                if (!inside(x, y)) {
                    ASSERT_EQ(target->at(x, y), 0x5A5A5A5Au) << x << "," << y;
                }
    }
}

}  // namespace
}  // namespace tavir
