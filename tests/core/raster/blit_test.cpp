/*
 * Checks the routines that put pictures into a 320x200 frame: a gradient by row, a sprite and a
 * logo made of byte triplets, and a scaled picture made of 32-bit words. The tests draw on a
 * patterned frame and compare it with a copy taken before, or with a second frame built by a
 * simpler rule. Triplets are skipped when red or green is 0 and otherwise replace the low 24 bits;
 * picture words are skipped when they equal the key and otherwise are copied whole.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "raster_fixtures.hpp"

namespace tavir {
namespace {

using test::changed_pixels;
using test::patterned_frame;

// The expected frames treat a word as transparent only if all 32 bits equal this value.
constexpr uint32_t green_key = 0x0000FF00;

// Packs red, green and blue into 0x00RRGGBB. The top byte stays 0 so that callers can OR in the
// one they expect.
uint32_t rgb(const uint8_t* t) { return uint32_t{t[0]} << 16 | uint32_t{t[1]} << 8 | t[2]; }

TEST(DrawGradient, EveryRowTakesItsEntryAndKeepsFourthBytes) {
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_gradient(*frame);
    for (int y = 0; y < frame_height; ++y) {
        const uint32_t colour = rgb(&floor_gradient[3 * y]);
        for (int x = 0; x < frame_width; ++x) {
            ASSERT_EQ(frame->at(x, y), (before.at(x, y) & 0xFF000000) | colour) << x << "," << y;
        }
    }
}

// Every sprite pixel visible and distinct: red 10+row, green 40+column, blue 7.
std::array<uint8_t, 19 * 19 * 3> fixture_sprite() {
    std::array<uint8_t, 19 * 19 * 3> sprite{};
    // Red runs from 10 to 28 and green from 40 to 58, so the triplet key skips none of these
    // pixels, and a shift by one row or column changes the colours.
    for (int i = 0; i < 19; ++i) {
        for (int j = 0; j < 19; ++j) {
            uint8_t* t = &sprite[3 * (i * 19 + j)];
            t[0] = static_cast<uint8_t>(10 + i);
            t[1] = static_cast<uint8_t>(40 + j);
            t[2] = 7;
        }
    }
    return sprite;
}

TEST(DrawSprite, KeepsOffTheOuterRowsAndColumns) {
    const auto sprite = fixture_sprite();
    // A sprite covers centre - 9 to centre + 9, cut to columns 1 to 318 and rows 1 to 198. Centre
    // x 0 gives -9 to 9, cut to 1 to 9; centre x 327 gives 318 to 336, of which only 318 is left.
    const struct {
        int cx, cy;
        int x0, x1, y0, y1;
    } cases[] = {
        {160, 100, 151, 169, 91, 109}, {0, 100, 1, 9, 91, 109},   {319, 100, 310, 318, 91, 109},
        {160, 0, 151, 169, 1, 9},      {160, 199, 151, 169, 190, 198}, {10, 10, 1, 19, 1, 19},
        {309, 189, 300, 318, 180, 198}, {-8, 100, 1, 1, 91, 109},  {327, 100, 318, 318, 91, 109},
    };
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_sprite(*frame, sprite.data(), c.cx, c.cy);
        const auto changed = changed_pixels(before, *frame);
        EXPECT_EQ(changed.x0, c.x0) << "centre " << c.cx << "," << c.cy;
        EXPECT_EQ(changed.x1, c.x1) << "centre " << c.cx << "," << c.cy;
        EXPECT_EQ(changed.y0, c.y0) << "centre " << c.cx << "," << c.cy;
        EXPECT_EQ(changed.y1, c.y1) << "centre " << c.cx << "," << c.cy;
        // A count equal to the area of the box means that it has no gaps.
        EXPECT_EQ(changed.count, (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
        for (int y = c.y0; y <= c.y1; ++y) {
            for (int x = c.x0; x <= c.x1; ++x) {
                // Goes back from the frame to the sprite cell: with centre (0, 100), pixel (1, 91)
                // is row 0, column 10.
                const int i = y - (c.cy - 9), j = x - (c.cx - 9);
                ASSERT_EQ(frame->at(x, y), 0xAB000000u | rgb(&sprite[3 * (i * 19 + j)])) << x << "," << y;
            }
        }
    }
}

TEST(DrawSprite, WhollyOutsideTheWindowDrawsNothing) {
    const auto sprite = fixture_sprite();
    // Centre x -9 reaches only to column 0 and 328 starts at 319, both just outside the window.
    // For INT32_MIN, centre - 9 does not fit in an int, so clipping cannot rest on that difference
    // in 32 bits.
    const struct {
        int cx, cy;
    } cases[] = {{-9, 100}, {328, 100}, {160, -9}, {160, 208}, {INT32_MIN, 0}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_sprite(*frame, sprite.data(), c.cx, c.cy);
        EXPECT_EQ(changed_pixels(before, *frame).count, 0) << "centre " << c.cx << "," << c.cy;
    }
}

TEST(DrawSprite, TripletKeyNeedsRedAndGreen) {
    // Blue has no say in the key: (0, 0, 255) is skipped, while (1, 1, 0) is drawn.
    const struct {
        uint8_t r, g, b;
        bool drawn;
    } cases[] = {{200, 0, 90, false}, {0, 200, 90, false}, {0, 0, 255, false},
                 {1, 1, 0, true},     {255, 255, 255, true}, {12, 34, 56, true}};
    for (const auto& c : cases) {
        std::array<uint8_t, 19 * 19 * 3> sprite{};
        // Cell (9, 9) is the centre and lands on (50, 60). The other cells stay 0 and are skipped,
        // so at most one pixel changes.
        sprite[3 * (9 * 19 + 9)] = c.r;
        sprite[3 * (9 * 19 + 9) + 1] = c.g;
        sprite[3 * (9 * 19 + 9) + 2] = c.b;
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_sprite(*frame, sprite.data(), 50, 60);
        const uint32_t expected = c.drawn ? 0xAB000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b
                                          : before.at(50, 60);
        EXPECT_EQ(frame->at(50, 60), expected) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(changed_pixels(before, *frame).count, c.drawn ? 1 : 0);
    }
}

TEST(DrawLogo, BuiltInLogoAtItsPlaceUnderTheTripletKey) {
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_logo(*frame);
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            uint32_t expected = before.at(x, y);
            if (x >= 63 && x < 63 + logo_width && y >= 75 && y < 75 + logo_height) {
                const uint8_t* t = &group_logo[3 * ((y - 75) * logo_width + (x - 63))];
                // The key is the same as for the sprite, and a drawn pixel keeps the frame's top
                // byte.
                if (t[0] != 0 && t[1] != 0) expected = (expected & 0xFF000000) | rgb(t);
            }
            ASSERT_EQ(frame->at(x, y), expected) << x << "," << y;
        }
    }
}

// A 249x160 picture with a distinct word per pixel, a scatter of key pixels
// and of black ones (black is drawn, only the key is skipped).
std::vector<uint32_t> fixture_picture() {
    std::vector<uint32_t> picture(title_width * title_height);
    for (int r = 0; r < title_height; ++r) {
        for (int c = 0; c < title_width; ++c) {
            // Rows stay below 160 and columns below 249, so each fits its own byte. The 0xF0 bits
            // keep an ordinary word from equalling the key or black.
            uint32_t word = 0x00F00000u | static_cast<uint32_t>(r) << 8 | static_cast<uint32_t>(c);
            if ((r + 2 * c) % 7 == 0) word = green_key;
            // Overrides the key set just before: at row 5, column 1 both conditions hold (7 % 7 =
            // 0 and 5 % 11 = 5), and the pixel ends up black.
            if ((r * c) % 11 == 5) word = 0;
            picture[r * title_width + c] = word;
        }
    }
    return picture;
}

// Checks the whole frame: box pixel (x, y) shows source (row, col) of the
// picture unless that word is the key; every other pixel is as before.
template <typename SourceOf>
void expect_scaled(const Frame& before, const Frame& after, const std::vector<uint32_t>& picture, SourceOf source_of) {
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            int row = -1, col = -1;
            uint32_t expected = before.at(x, y);
            // source_of sets row and col and tells whether the pixel lies in the box. It must run
            // first, because outside the box the two may be no valid indexes, and the short
            // circuit then keeps them from being used.
            if (source_of(x, y, row, col) && picture[row * title_width + col] != green_key) {
                expected = picture[row * title_width + col];
            }
            ASSERT_EQ(after.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(DrawScaledImage, OneToOneCopiesToColumns36To284AndRows20To179) {
    const auto picture = fixture_picture();
    auto frame = patterned_frame();
    const auto before = *frame;
    // Half sizes round down: 249 / 2 = 124 puts the left edge at 160 - 124 = 36, and 160 / 2 = 80
    // puts the top edge at 20.
    draw_scaled_image(*frame, picture.data(), 160, 100, 249, 160, 249, 160);
    expect_scaled(before, *frame, picture, [](int x, int y, int& row, int& col) {
        row = y - 20;
        col = x - 36;
        return x >= 36 && x <= 284 && y >= 20 && y <= 179;
    });
}

TEST(DrawScaledImage, DoubleSizeMakesEverySourcePixelA2x2Block) {
    // 498x320 round (160, 100): top-left at (-89, -60), u_step = v_step = 32768.
    const auto picture = fixture_picture();
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_scaled_image(*frame, picture.data(), 160, 100, 249, 160, 498, 320);
    // The box runs on to column 408 and row 259, so it covers the whole frame. Frame column 0 is
    // box column 89 and shows source column 44.
    expect_scaled(before, *frame, picture, [](int x, int y, int& row, int& col) {
        row = (y + 60) / 2;
        col = (x + 89) / 2;
        return true;
    });
}

TEST(DrawScaledImage, WideOneRowBoxMapsColumnsWithTruncatedStep) {
    // u_step = 16318464 / 649 = 25144; frame column 0 is box column 164.
    const auto picture = fixture_picture();
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_scaled_image(*frame, picture.data(), 160, 100, 249, 160, 649, 1);
    // Half of height 1 is 0, so the box is frame row 100 alone and shows source row 0.
    expect_scaled(before, *frame, picture, [](int x, int y, int& row, int& col) {
        row = 0;
        col = ((x + 164) * 25144) >> 16;
        return y == 100;
    });
    // 164 * 25144 = 4123616, which is 62.9 in 16.16 fixed point; the shift drops the fraction.
    EXPECT_EQ(frame->at(0, 100), picture[62]);
    EXPECT_EQ(frame->at(319, 100), picture[(483 * 25144) >> 16]);
}

TEST(DrawScaledImage, BoxesOffTheFrameOrEmptyDrawNothing) {
    const auto picture = fixture_picture();
    // The step is the source size divided by the box size, so a size of 0 has to be turned away
    // before that division.
    const struct {
        int cx, cy, w, h;
    } cases[] = {
        {160, -100, 249, 160}, {160, -80, 249, 160},  // bottom row at -1
        {160, 280, 249, 160},                          // top row at 200
        {-125, 100, 249, 160}, {444, 100, 249, 160},   // right column at -1, left at 320
        {160, 100, 0, 160},    {160, 100, 249, 0},  {160, 100, -5, 160}, {160, 100, 249, INT32_MIN},
        {INT32_MIN, INT32_MIN, 249, 160}, {INT32_MAX, INT32_MAX, 249, 160},
    };
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_scaled_image(*frame, picture.data(), c.cx, c.cy, 249, 160, c.w, c.h);
        EXPECT_EQ(changed_pixels(before, *frame).count, 0) << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
    }
}

TEST(DrawScaledImage, MatchesThePerPixelRuleAtEveryEdge) {
    // Boxes that end exactly on, or one pixel past, each frame edge, odd and
    // even sizes, shrinking and growing.
    const auto picture = fixture_picture();
    // Height 160 round -79 covers rows -159 to 0, and width 249 round 443 starts at column 319, so
    // a single row or column is visible. At 700000 the steps truncate to 23 and 14.
    const struct {
        int cx, cy, w, h;
    } cases[] = {
        {160, -79, 249, 160}, {160, 279, 249, 160}, {-124, 100, 249, 160}, {443, 100, 249, 160},
        {0, 0, 2, 2},         {319, 199, 2, 2},     {319, 199, 1, 1},      {0, 0, 1, 1},
        {-3, 7, 250, 161},    {300, 190, 37, 11},   {160, 100, 1000, 3},   {160, 100, 3, 1000},
        {160, 100, 320, 200}, {161, 99, 640, 400},  {50, 150, 125, 80},    {160, 100, 1, 1},
        {160, 100, 700000, 700000},
    };
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        auto expected = patterned_frame();
        draw_scaled_image(*frame, picture.data(), c.cx, c.cy, 249, 160, c.w, c.h);
        // The reference hands each visible box pixel and its source cell to the lambda, which
        // applies the key. Comparing whole frames also catches writes outside the box.
        test::reference_scaled_box(c.cx, c.cy, 249, 160, c.w, c.h, [&](int x, int y, int row, int col) {
            const uint32_t word = picture[row * title_width + col];
            if (word != green_key) expected->at(x, y) = word;
        });
        EXPECT_TRUE(frame->pixels == expected->pixels) << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
    }
}

TEST(FillScaledImage, LeavesWhatDrawingOnAClearedFrameLeavesWhateverTheFrameHeld) {
    // The edge boxes, the title's own size and its scaled-in sizes, and boxes
    // that draw nothing, where the fill must still clear every word.
    const auto picture = fixture_picture();
    const struct {
        int cx, cy, w, h;
    } cases[] = {
        {160, 100, 249, 160}, {160, -79, 249, 160}, {160, 279, 249, 160}, {-124, 100, 249, 160},
        {443, 100, 249, 160}, {0, 0, 1, 1},         {319, 199, 2, 2},     {-3, 7, 250, 161},
        {160, 100, 649, 1},   {160, 100, 400, 120}, {161, 99, 640, 400},  {160, 100, 3, 1000},
        {160, -100, 249, 160}, {444, 100, 249, 160}, {160, 100, 0, 160},  {INT32_MIN, INT32_MIN, 249, 160},
    };
    for (const auto& c : cases) {
        // Clearing and then drawing defines the result the fill must match: key pixels and pixels
        // off the box end as 0.
        auto expected = std::make_unique<Frame>();
        expected->pixels.fill(0);
        draw_scaled_image(*expected, picture.data(), c.cx, c.cy, 249, 160, c.w, c.h);
        // The fill gets a frame full of other words, so a word it fails to write shows up.
        auto frame = patterned_frame();
        fill_scaled_image(*frame, picture.data(), c.cx, c.cy, 249, 160, c.w, c.h);
        EXPECT_TRUE(frame->pixels == expected->pixels) << c.cx << "," << c.cy << " " << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace tavir
