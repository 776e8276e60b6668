/*
 * Checks a tunnel picture drawn from two lookup tables and a 64x64 texture. The tables give a
 * depth and an angle for each point of a 320x200 plane; taken modulo 64 with two offsets, these
 * pick the texel row and column. A warp can first shift the texture's columns by a cosine and its
 * rows by a sine. The tables are shared by the suite and must be built before a test reads them,
 * while texture and frame are new for each test.
 */
#include "core/effects/tunnel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/effects/sine_tables.hpp"

#include "support/fixture_texture.hpp"

namespace tavir {
namespace {

using testing::fixture_texel;
using testing::fixture_texture;

// Row-major position of a point with the tunnel axis as origin. x runs from -160 to 159 and y from
// -100 to 99: (-160, -100) is entry 0, (0, 0) is 100 * 320 + 160 = 32160 and (159, 99) is 63999.
int table_index(int x, int y) { return (y + 100) * 320 + (x + 160); }

class TunnelTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() {
        build_sine_tables();
        build_tunnel_tables();
    }
    std::unique_ptr<Texture64> texture = fixture_texture();
    std::unique_ptr<Frame> frame = std::make_unique<Frame>();
};

TEST_F(TunnelTest, TablesHoldTheTellingEntries) {
    struct Entry {
        int x, y;
        uint8_t depth, angle;
    };
    // (1, 0) has distance 1, so depth is 3000 & 255 = 184; (1, 1) gives 2121 & 255 = 73. The entry
    // at (-160, -1) pins truncation towards zero: -127.8 becomes -127, stored as 129, where
    // rounding down would store 128.
    const Entry entries[] = {
        {0, 0, 0, 0},        {1, 0, 184, 0},      {0, 1, 184, 64},     {-1, 0, 184, 128},
        {0, -1, 184, 192},   {1, 1, 73, 32},      {3, 4, 88, 37},      {100, 0, 30, 0},
        {-160, 1, 18, 127},  {-160, -1, 18, 129}, {-160, -100, 15, 151},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(tunnel_depth()[table_index(e.x, e.y)], e.depth) << e.x << "," << e.y;
        EXPECT_EQ(tunnel_angle()[table_index(e.x, e.y)], e.angle) << e.x << "," << e.y;
    }
}

// Every entry against its formula, evaluated point by point.
TEST_F(TunnelTest, EveryEntryFollowsItsFormula) {
    for (int y = -100; y < 100; ++y)
        for (int x = -160; x < 160; ++x) {
            // The axis has distance 0, and converting the infinite quotient to an integer is
            // undefined. The fixed list above covers this entry.
            if (x == 0 && y == 0) continue;
            const double d = std::sqrt(static_cast<double>(x * x + y * y));
            const auto depth = static_cast<uint8_t>(static_cast<int32_t>(3000.0 / d) & 0xFF);
            // The scale is 128 / 3.14, slightly more than 128 / pi, so pi gives 128.06 and
            // truncates to 128. Negative angles wrap through the mask: -64 becomes 192.
            const auto angle = static_cast<uint8_t>(
                static_cast<int32_t>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 40.76433121019108) & 0xFF);
            ASSERT_EQ(tunnel_depth()[table_index(x, y)], depth) << x << "," << y;
            ASSERT_EQ(tunnel_angle()[table_index(x, y)], angle) << x << "," << y;
        }
}

// The picture is the table turned by 180 degrees: pixel (px, py) shows point (159 - px, 99 - py),
// so the first pixel reads the last entry.
TEST_F(TunnelTest, AxisLiesAtPixel159_99) {
    draw_tunnel(*frame, *texture, 0, 0);
    EXPECT_EQ(frame->at(159, 99), fixture_texel(0, 0));
    // (160, 99) shows the point (-1, 0): depth 184, angle 128.
    EXPECT_EQ(frame->at(160, 99), fixture_texel(56, 0));
    // (158, 99) shows (1, 0) and (159, 98) shows (0, 1): angle 0 and 64.
    EXPECT_EQ(frame->at(158, 99), fixture_texel(56, 0));
    EXPECT_EQ(frame->at(159, 98), fixture_texel(56, 0));
    // The corners show the far corners of the table.
    EXPECT_EQ(frame->at(0, 0), fixture_texel(tunnel_depth()[63999] & 63, tunnel_angle()[63999] & 63));
    EXPECT_EQ(frame->at(319, 199), fixture_texel(15, 151 & 63));
}

TEST_F(TunnelTest, OffsetsSelectTheTexelRowAndColumn) {
    const struct {
        int32_t u, v;
        int row, col;
    } cases[] = {{5, 3, 3, 5}, {-1, -1, 63, 63}, {64, 0, 0, 0}, {0, -64, 0, 0}, {INT32_MIN, INT32_MAX, 63, 0}};
    // On the axis both table values are 0, which leaves texel (v & 63, u & 63): -1 gives 63,
    // INT32_MIN gives 0 and INT32_MAX gives 63.
    for (const auto& c : cases) {
        draw_tunnel(*frame, *texture, c.u, c.v);
        EXPECT_EQ(frame->at(159, 99), fixture_texel(c.row, c.col)) << c.u << "," << c.v;
    }
}

TEST_F(TunnelTest, OffsetsRepeatEvery64) {
    auto reference = std::make_unique<Frame>();
    draw_tunnel(*reference, *texture, 7, 11);
    const struct {
        int32_t u, v;
    } cases[] = {{7 + 64, 11}, {7, 11 - 64}, {7 - 640, 11 + 6400}};
    for (const auto& c : cases) {
        draw_tunnel(*frame, *texture, c.u, c.v);
        EXPECT_EQ(frame->pixels, reference->pixels) << c.u << "," << c.v;
    }
}

TEST_F(TunnelTest, EveryPixelIsAWholeTexel) {
    // The prefill differs from a texel in its top and low bytes, so a pixel left unwritten fails.
    frame->pixels.fill(0x11223344u);
    draw_tunnel(*frame, *texture, 9, 50);
    for (int k = 0; k < frame_pixels; ++k) {
        ASSERT_EQ(frame->pixels[k] >> 24, 0xC3u) << k;
        ASSERT_EQ(frame->pixels[k] & 0xFFu, 0x5Au) << k;
    }
}

TEST_F(TunnelTest, WarpWithoutAmplitudeCopies) {
    auto dst = std::make_unique<Texture64>();
    dst->texels.fill(0);
    warp_texture(*dst, *texture, 0.0f, 0.0f, 17, 200);
    EXPECT_EQ(dst->texels, texture->texels);
}

TEST_F(TunnelTest, WarpShiftsColumnsVertically) {
    auto dst = std::make_unique<Texture64>();
    // Cosine 65536 at phase 0: 30 texels down; -65535 at phase 128: floor(-29.99) = -30.
    warp_texture(*dst, *texture, 0.0f, 30.0f, 0, 0);
    EXPECT_EQ(dst->texels[0], fixture_texel(30, 0));
    warp_texture(*dst, *texture, 0.0f, 30.0f, 128, 0);
    // Shifted rows wrap modulo 64: 0 - 30 becomes 34, and 5 - 30 = -25 becomes 39.
    EXPECT_EQ(dst->texels[0], fixture_texel(34, 0));
    EXPECT_EQ(dst->texels[5 * 64], fixture_texel(39, 0));
}

TEST_F(TunnelTest, WarpShiftsFloorTowardsMinusInfinity) {
    struct Case {
        float amp_x, amp_y;
        int32_t phase_b;
        int row, col;
    };
    const Case cases[] = {
        {0.0f, -0.5f, 0, 63, 0},  // half a texel up reads the row above
        {0.0f, 0.5f, 0, 0, 0},
        {1.0f, 0.0f, 64, 0, 0},   // sine 65535: just short of one texel right
        {-1.0f, 0.0f, 64, 0, 63}, // -65535: just past one texel left
        {2.0f, 0.0f, 64, 0, 1},
    };
    auto dst = std::make_unique<Texture64>();
    for (const Case& c : cases) {
        // At texel (0, 0) the phases index the sine tables directly, with no row or column term.
        // -0.5 * 65536 = -32768 floors to row -1, hence 63; 2 * 65535 is just short of two texels,
        // hence column 1.
        warp_texture(*dst, *texture, c.amp_x, c.amp_y, 0, c.phase_b);
        EXPECT_EQ(dst->texels[0], fixture_texel(c.row, c.col)) << c.amp_x << "," << c.amp_y;
    }
}

TEST_F(TunnelTest, WarpPhasesWrapAndStepBy4PerLine) {
    auto a = std::make_unique<Texture64>();
    auto b = std::make_unique<Texture64>();
    warp_texture(*a, *texture, 40.0f, 30.0f, 100, 50);
    // Phases count modulo 256: (50 - 256) & 255 = 50.
    warp_texture(*b, *texture, 40.0f, 30.0f, 100 + 256, 50 - 256);
    EXPECT_EQ(a->texels, b->texels);

    // Column shifts only: phase_a + 4 gives column col the shift of column col + 1.
    warp_texture(*a, *texture, 0.0f, 30.0f, 100, 0);
    warp_texture(*b, *texture, 0.0f, 30.0f, 104, 0);
    // The two texels share a source row but not a source column, so only the byte that stands for
    // the row is compared. Column 63 is left out because it has no right neighbour.
    for (int r = 0; r < 64; ++r)
        for (int col = 0; col < 63; ++col)
            ASSERT_EQ(b->texels[r * 64 + col] >> 16 & 0xFF, a->texels[r * 64 + col + 1] >> 16 & 0xFF) << r << "," << col;

    // Row shifts only: phase_b + 4 gives row r the shift of row r + 1.
    warp_texture(*a, *texture, 40.0f, 0.0f, 0, 50);
    warp_texture(*b, *texture, 40.0f, 0.0f, 0, 54);
    for (int r = 0; r < 63; ++r)
        for (int col = 0; col < 64; ++col)
            ASSERT_EQ(b->texels[r * 64 + col] >> 8 & 0xFF, a->texels[(r + 1) * 64 + col] >> 8 & 0xFF) << r << "," << col;
}

TEST_F(TunnelTest, WarpShowsEachRowAndColumnShift) {
    // The show's call: every texel comes from its row's horizontal and its column's vertical shift.
    auto dst = std::make_unique<Texture64>();
    const int32_t tick = 12345;
    warp_texture(*dst, *texture, 40.0f, 30.0f, tick >> 2, tick >> 3);
    for (int r = 0; r < 64; ++r)
        for (int col = 0; col < 64; ++col) {
            const double shift_y = cosine_table()[((tick >> 2) + 4 * col) & 255] * 30.0;
            const double shift_x = sine_table()[((tick >> 3) + 4 * r) & 255] * 40.0;
            // The shift is 16.16 fixed point, cut to an integer before it is added. Flooring the
            // sum sends negative positions to the texel above or to the left, and & 63 wraps them.
            const int row = static_cast<int>(std::floor((r * 65536 + static_cast<int32_t>(shift_y)) / 65536.0)) & 63;
            const int column = static_cast<int>(std::floor((col * 65536 + static_cast<int32_t>(shift_x)) / 65536.0)) & 63;
            ASSERT_EQ(dst->texels[r * 64 + col], fixture_texel(row, column)) << r << "," << col;
        }
}

TEST_F(TunnelTest, WarpedTunnelIsTheTunnelOfTheWarpedTexture) {
    auto warped = std::make_unique<Texture64>();
    warp_texture(*warped, *texture, 40.0f, 30.0f, 3178, 1589);
    auto expected = std::make_unique<Frame>();
    draw_tunnel(*expected, *warped, 517, 300);
    // Twice, with another warp between, so a work texture left over from an earlier call would show.
    auto frame = std::make_unique<Frame>();
    // This local frame hides the fixture's member. The three calls share one source texture, so a
    // call that altered it would also spoil the last result.
    draw_warped_tunnel(*frame, *texture, 40.0f, 30.0f, 3178, 1589, 517, 300);
    draw_warped_tunnel(*frame, *texture, 10.0f, 5.0f, 7, 9, 0, 0);
    draw_warped_tunnel(*frame, *texture, 40.0f, 30.0f, 3178, 1589, 517, 300);
    EXPECT_EQ(frame->pixels, expected->pixels);
}

}  // namespace
}  // namespace tavir
