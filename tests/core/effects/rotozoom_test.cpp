/*
 * Pins the picture the rotozoom effect draws, pixel by pixel, for a given angle index and zoom.
 * The suite builds the shared sine and cosine tables once; the drawing tests then render the
 * fixture texture into a marked or cleared frame and compare pixels. Expected texels come from
 * modulo arithmetic at angle 0 and zoom 1, from pixels worked out by hand, or from direct_pixel,
 * which reads the same tables as the effect. The tables must therefore exist before anything is
 * drawn or predicted.
 */
#include "core/effects/rotozoom.hpp"
#include "core/effects/sine_tables.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "support/fixture_texture.hpp"

namespace tavir {
namespace {

using testing::fixture_texel;
using testing::fixture_texture;

// Distinct top bytes per pixel, low bytes that no texel has.
std::unique_ptr<Frame> marked_frame() {
    auto frame = std::make_unique<Frame>();
    // 7 is odd, so k * 7 + 1 runs through 256 different top bytes before repeating: pixel 0 holds
    // 0x01FF00FF, pixel 1 holds 0x08FF00FF, and pixel 256 has top byte 0x01 again.
    for (int k = 0; k < frame_pixels; ++k) frame->pixels[k] = (static_cast<uint32_t>(k * 7 + 1) << 24) | 0x00FF00FFu;
    return frame;
}

class RotozoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { build_sine_tables(); }
    std::unique_ptr<Texture64> texture = fixture_texture();
};

struct TellingEntry {
    int index;
    int32_t sine;
    int32_t cosine;
};

TEST_F(RotozoomTest, SineTablesHoldTheTellingEntries) {
    // Index 64 falls a little short of a quarter turn: its cosine is 52 / 65536, about 0.0008, not
    // 0. The shortfall grows with the index, hence 104 at 128 and -156 at 192.
    const TellingEntry entries[] = {
        {0, 0, 65536},       {1, 1607, 65516},    {64, 65535, 52},
        {128, 104, -65535},  {192, -65535, -156}, {255, -1816, 65510},
    };
    for (const TellingEntry& e : entries) {
        EXPECT_EQ(sine_table()[e.index], e.sine) << "sine " << e.index;
        EXPECT_EQ(cosine_table()[e.index], e.cosine) << "cosine " << e.index;
    }
}

TEST_F(RotozoomTest, SineTablesStayWithinTheirRanges) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_GE(sine_table()[i], -65535);
        EXPECT_LE(sine_table()[i], 65535);
        EXPECT_GE(cosine_table()[i], -65535);
        EXPECT_LE(cosine_table()[i], i == 0 ? 65536 : 65535) << i;
    }
}

TEST_F(RotozoomTest, UprightAtAngleZeroAndZoomOne) {
    auto frame = marked_frame();
    draw_rotozoom(*frame, *texture, 0, 1.0f);
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) {
            // A negative number has a negative remainder in C++, so 64 is added and the remainder
            // taken again: x = 0 gives -160 % 64 = -32, then 32.
            const int col = ((x - 160) % 64 + 64) % 64;
            const int row = ((y - 100) % 64 + 64) % 64;
            ASSERT_EQ(frame->at(x, y) & 0x00FFFFFFu, fixture_texel(row, col) & 0x00FFFFFFu) << x << "," << y;
        }
}

TEST_F(RotozoomTest, TellingPixelsAtAngleZeroAndZoomOne) {
    struct Case {
        int x, y, row, col;
    };
    const Case cases[] = {
        {160, 100, 0, 0},  // the centre of the turn
        {159, 100, 0, 63}, // negative coordinates wrap to the far edge
        {160, 99, 63, 0},
        {161, 101, 1, 1},
        {0, 0, 28, 32},
    };
    auto frame = marked_frame();
    draw_rotozoom(*frame, *texture, 0, 1.0f);
    for (const Case& c : cases)
        EXPECT_EQ(frame->at(c.x, c.y) & 0x00FFFFFFu, fixture_texel(c.row, c.col) & 0x00FFFFFFu) << c.x << "," << c.y;
}

TEST_F(RotozoomTest, KeepsEveryTopByte) {
    auto frame = marked_frame();
    const auto before = std::make_unique<Frame>(*frame);
    draw_rotozoom(*frame, *texture, 37, 1.7f);
    for (int k = 0; k < frame_pixels; ++k) {
        ASSERT_EQ(frame->pixels[k] >> 24, before->pixels[k] >> 24) << k;
        // The frame started with 0xFF in this byte, so 0x5A proves the pixel was drawn. The top
        // byte check alone would pass if nothing were written.
        ASSERT_EQ(frame->pixels[k] & 0xFFu, 0x5Au) << k;
    }
}

TEST_F(RotozoomTest, FillGivesWhatTheDrawGivesOnACleanFrameWhateverTheFrameHeld) {
    const struct {
        int32_t angle;
        float zoom;
    } cases[] = {{37, 1.7f}, {0, 1.0f}, {200, 0.01f}, {-5, 3.0f}};
    for (const auto& c : cases) {
        auto drawn = std::make_unique<Frame>();
        // The draw keeps top bytes, so here they stay 0. The fill starts from marked pixels and
        // must match whole words, so it has to replace the top bytes as well.
        drawn->pixels.fill(0);
        draw_rotozoom(*drawn, *texture, c.angle, c.zoom);
        auto filled = marked_frame();
        fill_rotozoom(*filled, *texture, c.angle, c.zoom);
        EXPECT_EQ(filled->pixels, drawn->pixels) << c.angle << " " << c.zoom;
    }
}

TEST_F(RotozoomTest, AngleIndexIsTakenModulo256) {
    const struct {
        int32_t angle, same_as;
    } cases[] = {{256, 0}, {-1, 255}, {256 * 1000 + 77, 77}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        auto a = marked_frame();
        auto b = marked_frame();
        draw_rotozoom(*a, *texture, c.angle, 1.3f);
        draw_rotozoom(*b, *texture, c.same_as, 1.3f);
        EXPECT_EQ(a->pixels, b->pixels) << c.angle;
    }
}

TEST_F(RotozoomTest, ZoomZeroShowsTexelZeroEverywhere) {
    auto frame = marked_frame();
    draw_rotozoom(*frame, *texture, 99, 0.0f);
    for (int k = 0; k < frame_pixels; ++k) ASSERT_EQ(frame->pixels[k] & 0x00FFFFFFu, fixture_texel(0, 0) & 0x00FFFFFFu);
}

TEST_F(RotozoomTest, ZoomOneHundredthStepsBy655) {
    // 65536 * 0.01f truncates to 655: texel column 1 starts 101 pixels right of the
    // centre (100 * 656 would already reach it), column 63 one pixel left of it.
    struct Case {
        int x, col;
    };
    // Left of the centre the column is rounded down, not toward zero: x = 60 is -100 * 655 =
    // -65500, column -1 or 63, and x = 59 is -66155, column -2 or 62.
    const Case cases[] = {{260, 0}, {261, 1}, {159, 63}, {60, 63}, {59, 62}, {319, 1}, {0, 62}};
    auto frame = marked_frame();
    draw_rotozoom(*frame, *texture, 0, 0.01f);
    for (const Case& c : cases)
        EXPECT_EQ(frame->at(c.x, 100) & 0x00FFFFFFu, fixture_texel(0, c.col) & 0x00FFFFFFu) << c.x;
    EXPECT_EQ(frame->at(160, 0) & 0x00FFFFFFu, fixture_texel(63, 0) & 0x00FFFFFFu);
    EXPECT_EQ(frame->at(160, 199) & 0x00FFFFFFu, fixture_texel(0, 0) & 0x00FFFFFFu);
}

// Each pixel computed from the products directly, not by stepping, taken
// modulo 2^32 as the 32-bit sums are.
uint32_t direct_pixel(const Texture64& texture, int x, int y, int32_t angle_index, float zoom) {
    const int a = angle_index & 255;
    // The scaled step is truncated toward zero, then widened: at zoom 500 a step can come near
    // 32.8 million, and 160 of those no longer fit in 32 bits.
    const int64_t step_sin = static_cast<int32_t>(sine_table()[a] * static_cast<double>(zoom));
    const int64_t step_cos = static_cast<int32_t>(cosine_table()[a] * static_cast<double>(zoom));
    // Conversion to unsigned wraps modulo 2^32, so negative sums need no special case: -655
    // becomes 0xFFFFFD71, and bits 16 to 21 give 63.
    const auto v_fixed = static_cast<uint32_t>((x - 160) * step_sin + (y - 100) * step_cos);
    const auto u_fixed = static_cast<uint32_t>((x - 160) * step_cos - (y - 100) * step_sin);
    const uint32_t v = (v_fixed >> 16) & 63u;
    const uint32_t u = (u_fixed >> 16) & 63u;
    return texture.texels[v * 64 + u] & 0x00FFFFFFu;
}

TEST_F(RotozoomTest, SteppedCoordinatesMatchTheDirectProducts) {
    const struct {
        int32_t angle;
        float zoom;
    } cases[] = {{64, 1.0f}, {37, 1.7f}, {200, 0.3f}, {128, -2.5f}, {255, 3.0f}, {13, 170.0f}, {91, 500.0f}};
    for (const auto& c : cases) {
        auto frame = marked_frame();
        draw_rotozoom(*frame, *texture, c.angle, c.zoom);
        for (int y = 0; y < frame_height; ++y)
            for (int x = 0; x < frame_width; ++x)
                ASSERT_EQ(frame->at(x, y) & 0x00FFFFFFu, direct_pixel(*texture, x, y, c.angle, c.zoom))
                    << "angle " << c.angle << " zoom " << c.zoom << " at " << x << "," << y;
    }
}

TEST_F(RotozoomTest, TurnsCounterClockwiseOnScreen) {
    // At a quarter turn the texture's column axis points up the screen: the
    // pixel above the centre shows texel column 1 (minus the tiny cosine's pull).
    auto frame = marked_frame();
    // The steps are now sine 65535 and cosine 52. Two pixels above the centre, u is 2 * 65535 =
    // 131070, just under 2 texels, so column 1; v is -2 * 52 = -104, just below 0, so row 63.
    draw_rotozoom(*frame, *texture, 64, 1.0f);
    EXPECT_EQ(frame->at(160, 98) & 0x00FFFFFFu, fixture_texel(63, 1) & 0x00FFFFFFu);
    EXPECT_EQ(frame->at(162, 100) & 0x00FFFFFFu, fixture_texel(1, 0) & 0x00FFFFFFu);
}

}  // namespace
}  // namespace tavir
