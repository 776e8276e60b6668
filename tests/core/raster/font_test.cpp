/*
 * Draws glyphs and waved text into frames and compares the pixels with values worked out by hand
 * or by simpler loops. Cell values and clipping are checked with a made-up strip passed to
 * draw_glyph. The text tests then build their expected frames with draw_glyph and font_strip, so
 * an error inside draw_glyph can cancel out there and has to be caught by the DrawGlyph tests. The
 * last tests hold wave_text_rows to the rows that draw_wave_text changes. Each test makes its own
 * frames, so their order is free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/assets/assets.hpp"
#include "core/raster/font.hpp"
#include "raster_fixtures.hpp"

namespace tavir {
namespace {

using test::changed_pixels;
using test::patterned_frame;

// A strip whose every cell pixel, border rows and columns included, has its
// own non-zero value per glyph, except one hole per cell (row 6, column 3).
std::vector<uint8_t> fixture_strip() {
    std::vector<uint8_t> strip(font_strip_width * font_strip_height, 0);
    for (int g = 0; g < glyph_count; ++g) {
        for (int r = 0; r < 13; ++r) {
            for (int j = 0; j < 10; ++j) {
                // Cells lie side by side, 10 columns apiece, so a glyph's next row is
                // font_strip_width bytes on, not 10. The values stay in 1 to 15: glyph 17, row 0,
                // column 0 gives 1 + 17 % 15 = 3, which grey turns into 0x303030.
                strip[r * font_strip_width + 10 * g + j] = static_cast<uint8_t>(1 + (g + 3 * r + j) % 15);
            }
        }
        strip[6 * font_strip_width + 10 * g + 3] = 0;
    }
    return strip;
}

uint32_t grey(uint8_t value) {
    // 15 is the largest value that fits a channel, giving 240; 16 would give 256 and carry into
    // the next one.
    const uint32_t v = 16u * value;
    return v << 16 | v << 8 | v;
}

bool glyph_has_ink(int glyph) {
    for (int r = 0; r < 13; ++r) {
        for (int j = 0; j < 10; ++j) {
            if (font_strip[r * font_strip_width + 10 * glyph + j] != 0) return true;
        }
    }
    return false;
}

// The show's own strip is drawn from words prepared once; a copy of it at
// another address goes the byte by byte way. Every glyph, whole and clipped,
// must come out the same both ways.
TEST(DrawGlyph, TheShowsStripDrawsAsAnyCopyOfItDoes) {
    const std::vector<uint8_t> copy(font_strip.begin(), font_strip.end());
    // At x -4 the first four columns are cut off; at 310, 187 the cell ends exactly on column 319
    // and row 199, the last that fit.
    const struct {
        int x, y;
    } places[] = {{100, 50}, {0, 0}, {310, 187}, {-4, 90}, {315, 90}, {40, -6}, {40, 195}};
    for (int g = 0; g < glyph_count; ++g) {
        for (const auto& p : places) {
            auto ours = patterned_frame();
            auto peer = patterned_frame();
            draw_glyph(*ours, font_strip.data(), p.x, p.y, g);
            draw_glyph(*peer, copy.data(), p.x, p.y, g);
            ASSERT_EQ(ours->pixels, peer->pixels) << "glyph " << g << " at " << p.x << "," << p.y;
        }
    }
}

TEST(GlyphIndex, MapsTheFontsCharactersAndNothingElse) {
    // The digits run from 1 to 9 and then 0, so '0' is 35 and not 26. Neighbours of the accepted
    // ranges are tried too, such as '`' before 'a' and '{' after 'z', and 0xE9, which is negative
    // where char is signed.
    const struct {
        char c;
        int glyph;
    } cases[] = {{'a', 0},  {'m', 12}, {'z', 25}, {'1', 26}, {'9', 34}, {'0', 35}, {' ', 36}, {'.', 37},
                 {',', 38}, {'!', 39}, {'?', 40}, {':', 41}, {'A', -1}, {'Z', -1}, {'\r', -1}, {'\n', -1},
                 {';', -1}, {'/', -1}, {'`', -1}, {'{', -1}, {'\0', -1}, {static_cast<char>(0xE9), -1}};
    for (const auto& c : cases) EXPECT_EQ(glyph_index(c.c), c.glyph) << "character " << int(c.c);
}

TEST(DrawGlyph, WritesGreyOfEachCellValueAndSkipsZero) {
    const std::vector<uint8_t> strip = fixture_strip();
    const int g = 17;
    auto frame = patterned_frame();
    const auto before = *frame;
    draw_glyph(*frame, strip.data(), 100, 50, g);
    for (int r = 0; r < 13; ++r) {
        for (int j = 0; j < 10; ++j) {
            const uint8_t value = strip[r * font_strip_width + 10 * g + j];
            const uint32_t expected = value == 0 ? before.at(100 + j, 50 + r) : grey(value);
            EXPECT_EQ(frame->at(100 + j, 50 + r), expected) << "cell row " << r << " column " << j;
        }
    }
    // The patterned frame has 0xAB in each fourth byte and a drawn word has 0 there, so each write
    // counts as a change: 13 * 10 pixels less the hole make 129. The hole lies inside the cell and
    // leaves the bounds alone.
    const auto c = changed_pixels(before, *frame);
    EXPECT_EQ(c.count, 129);
    EXPECT_EQ(c.x0, 100);
    EXPECT_EQ(c.x1, 109);
    EXPECT_EQ(c.y0, 50);
    EXPECT_EQ(c.y1, 62);
}

TEST(DrawGlyph, StripValue13IsWordD0D0D0WithFourthByteZero) {
    std::vector<uint8_t> strip(font_strip_width * font_strip_height, 0);
    strip[0] = 13;
    auto frame = patterned_frame();
    // The word under the glyph starts as 0xAB009007, so its zero fourth byte has to be written; 16
    // * 13 = 208 = 0xD0 gives the channels.
    draw_glyph(*frame, strip.data(), 7, 9, 0);
    EXPECT_EQ(frame->at(7, 9), 0x00D0D0D0u);
}

TEST(DrawGlyph, ClipsAtEachFrameEdge) {
    const std::vector<uint8_t> strip = fixture_strip();
    const struct {
        int x, y;
        int first_col, last_col, first_row, last_row;  // visible cell part
    } cases[] = {
        {-5, 50, 5, 9, 0, 12},    {315, 50, 0, 4, 0, 12},  {100, -5, 0, 9, 5, 12}, {100, 195, 0, 9, 0, 4},
        {-9, 50, 9, 9, 0, 12},    {319, 50, 0, 0, 0, 12},  {100, -12, 0, 9, 12, 12}, {100, 199, 0, 9, 0, 0},
        {-5, 195, 5, 9, 0, 4},    {0, 0, 0, 9, 0, 12},     {310, 187, 0, 9, 0, 12},
    };
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_glyph(*frame, strip.data(), c.x, c.y, 1);
        const auto changed = changed_pixels(before, *frame);
        EXPECT_EQ(changed.x0, c.x + c.first_col) << c.x << "," << c.y;
        EXPECT_EQ(changed.x1, c.x + c.last_col) << c.x << "," << c.y;
        EXPECT_EQ(changed.y0, c.y + c.first_row) << c.x << "," << c.y;
        EXPECT_EQ(changed.y1, c.y + c.last_row) << c.x << "," << c.y;
        // The bounds alone would still pass if a clipped cell were drawn from its first column.
        // This pixel shows that the source is moved on by the cut as well: at x -5, glyph 1's
        // column 5 holds 1 + (1 + 5) % 15 = 7, where column 0 holds 2.
        const int col = c.first_col, row = c.first_row;
        EXPECT_EQ(frame->at(c.x + col, c.y + row), grey(strip[row * font_strip_width + 10 + col]));
    }
}

TEST(DrawGlyph, CellWhollyOutsideOrNoGlyphDrawsNothing) {
    const std::vector<uint8_t> strip = fixture_strip();
    // -10 and -13 put the cell's last column or row at -1, while 320 and 200 are the first
    // positions past the frame. At INT32_MAX the sum x + 10 does not fit an int, so clipping can't
    // rely on it. 42 is one past ':' at 41.
    const struct {
        int x, y, glyph;
    } cases[] = {{-10, 50, 1}, {320, 50, 1}, {100, -13, 1}, {100, 200, 1},   {INT32_MIN, 50, 1},
                 {INT32_MAX, 50, 1}, {100, INT32_MAX, 1}, {100, 50, -1}, {100, 50, 42}};
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_glyph(*frame, strip.data(), c.x, c.y, c.glyph);
        EXPECT_EQ(changed_pixels(before, *frame).count, 0) << c.x << "," << c.y << " glyph " << c.glyph;
    }
}

// The wave text writer reads the built-in strip, so its expectations are
// built with draw_glyph from the same strip.
struct Placed {
    // The top left pixel of the cell, with any wave offset already added.
    int x, y, glyph;
};

std::unique_ptr<Frame> glyphs_on_black(const std::vector<Placed>& placed) {
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0);
    for (const Placed& p : placed) draw_glyph(*frame, font_strip.data(), p.x, p.y, p.glyph);
    return frame;
}

TEST(DrawWaveText, AdvancesTwelveAndTwentyFourForCrLf) {
    const struct {
        const char* text;
        std::vector<Placed> expected;
    } cases[] = {
        {"ab", {{100, 40, 0}, {112, 40, 1}}},
        {"a\r\nb", {{100, 40, 0}, {136, 40, 1}}},
        {"a\r\n\r\nb", {{100, 40, 0}, {160, 40, 1}}},
        {"aAb", {{100, 40, 0}, {124, 40, 1}}},    // no glyph: nothing drawn, pen advances
        {"a\rb", {{100, 40, 0}, {124, 40, 1}}},   // a lone CR is such a character
        {"a\n\rb", {{100, 40, 0}, {136, 40, 1}}}, // LF CR is two of them
        {"a\r", {{100, 40, 0}}},
        {"z0:", {{100, 40, 25}, {112, 40, 35}, {124, 40, 41}}},
    };
    for (const auto& c : cases) {
        auto frame = std::make_unique<Frame>();
        frame->pixels.fill(0);
        // Amplitude 0 keeps each glyph on row 40 and draws no band. In "a\r\nb" the pen goes from
        // 100 to 112 after a, then to 136 after the pair. In "a\r" the character after the CR is
        // the terminator, which must still end the text.
        draw_wave_text(*frame, c.text, 100, 40, 0.0f, 0.0f);
        EXPECT_TRUE(frame->pixels == glyphs_on_black(c.expected)->pixels) << "text " << c.text;
    }
}

TEST(DrawWaveText, WaveOffsetTruncatesTowardZero) {
    // At pen 64 and phase 0 the angle is 1.57 units short of a right angle:
    // 20 * 0.99999968 truncates to 19, not 20.
    const struct {
        int x;
        float phase, amplitude;
        int offset;
    } cases[] = {
        {64, 0.0f, 20.0f, 19},
        {0, 64.0f, 20.0f, 19},    // the phase shifts the wave
        {192, 0.0f, 20.0f, -19},  // 4.71: sin -0.99999..., toward zero
        {0, 0.0f, 20.0f, 0},
        {20, 0.0f, 12.0f, 5},     // 12 * sin(0.490625) = 5.65
        {-20, 0.0f, 12.0f, -5},   // -5.65 becomes -5
    };
    for (const auto& c : cases) {
        const int offset = c.offset;
        auto frame = std::make_unique<Frame>();
        frame->pixels.fill(0);
        // The angle is (pen + phase) * 0.02453125, so a sum of 64 gives 1.57 whichever of the two
        // supplies it. Amplitude 12 brings in the band too, but a quarter of black is black, so
        // the expected frame needs none.
        draw_wave_text(*frame, "m", c.x, 100, c.phase, c.amplitude);
        EXPECT_TRUE(frame->pixels == glyphs_on_black({{c.x, 100 + offset, 12}})->pixels)
            << "pen " << c.x << " phase " << c.phase;
    }
    // Without ink in the glyph the row offsets above would hold for any font.
    ASSERT_TRUE(glyph_has_ink(12)) << "glyph 12 of the font strip is blank";
    // A shift of one row has to show, or an offset of 20 would pass where 19 is expected.
    EXPECT_FALSE(glyphs_on_black({{64, 119, 12}})->pixels == glyphs_on_black({{64, 120, 12}})->pixels);
}

uint32_t quarter(uint32_t word) {
    // Each channel is masked out before its shift; shifting the whole word would push red's low
    // two bits into green and green's into blue.
    const uint32_t r = (word >> 16 & 0xFF) >> 2, g = (word >> 8 & 0xFF) >> 2, b = (word & 0xFF) >> 2;
    return (word & 0xFF000000) | r << 16 | g << 8 | b;
}

TEST(DrawWaveText, BandDarkensRows160To196OnlyAtAmplitudeExactly12) {
    // 11.99 and 12.01 show that the amplitude is compared for equality, and -12 that its sign
    // counts. The empty text leaves the band as the only thing that can write.
    const struct {
        float amplitude;
        bool band;
    } cases[] = {{12.0f, true}, {11.99f, false}, {12.01f, false}, {0.0f, false}, {-12.0f, false}, {20.0f, false}};
    for (const auto& c : cases) {
        auto frame = patterned_frame();
        const auto before = *frame;
        draw_wave_text(*frame, "", 0, 173, 0.0f, c.amplitude);
        for (int y = 0; y < frame_height; ++y) {
            const bool in_band = c.band && y >= 160 && y <= 196;
            for (int x = 0; x < frame_width; ++x) {
                const uint32_t expected = in_band ? quarter(before.at(x, y)) : before.at(x, y);
                ASSERT_EQ(frame->at(x, y), expected) << "amplitude " << c.amplitude << " at " << x << "," << y;
            }
        }
    }
}

TEST(DrawWaveText, BandQuartersEachChannelAndKeepsTheFourthByte) {
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0x9AFFC807);  // (255, 200, 7), fourth byte 0x9A
    draw_wave_text(*frame, "", 0, 173, 0.0f, 12.0f);
    EXPECT_EQ(frame->at(0, 160), 0x9A3F3201u);    // (63, 50, 1)
    EXPECT_EQ(frame->at(319, 196), 0x9A3F3201u);
    EXPECT_EQ(frame->at(0, 159), 0x9AFFC807u);
    EXPECT_EQ(frame->at(319, 197), 0x9AFFC807u);
}

TEST(DrawWaveText, GlyphsAreDrawnOverTheBandUndarkened) {
    const char* text = "greetings, all.\r\nhi";
    auto frame = std::make_unique<Frame>();
    frame->pixels.fill(0x00FFFFFF);
    draw_wave_text(*frame, text, 40, 173, 300.0f, 12.0f);

    auto expected = std::make_unique<Frame>();
    expected->pixels.fill(0x00FFFFFF);
    // The band goes in before the glyphs; drawn after them it would quarter their greys too.
    for (int y = 160; y <= 196; ++y) {
        for (int x = 0; x < frame_width; ++x) expected->at(x, y) = 0x003F3F3F;
    }
    int pen = 40;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\r') {
            pen += 24;
            // Steps onto the LF, and the loop's own step then passes it, so the pair costs a
            // single advance of 24: from 40 + 15 * 12 = 220 to 244 for h.
            ++c;
            continue;
        }
        // At pen 40 the angle is 340 * 0.02453125 = 8.34 and 12 times its sine is 10.6, so the
        // first letter is drawn 10 rows down, at 183.
        const int offset = static_cast<int>(12.0 * std::sin((pen + 300.0) * 0.02453125));
        draw_glyph(*expected, font_strip.data(), pen, 173 + offset, glyph_index(*c));
        pen += 12;
    }
    EXPECT_TRUE(frame->pixels == expected->pixels);
}

TEST(DrawWaveText, TextFarOffTheFrameDrawsNothing) {
    auto frame = patterned_frame();
    const auto before = *frame;
    // The pens of a and b still fit int32, but c's would be INT32_MAX + 4. In the last call the
    // lift is far beyond an int, and converting such a value is undefined, so it has to be ruled
    // out before the cast.
    draw_wave_text(*frame, "abc", INT32_MAX - 20, 50, 0.0f, 20.0f);
    draw_wave_text(*frame, "abc", INT32_MIN, 50, 0.0f, 20.0f);
    draw_wave_text(*frame, "abc", 100, INT32_MIN, 0.0f, 20.0f);
    draw_wave_text(*frame, "abc", 100, 50, 0.0f, 1e30f);
    EXPECT_EQ(changed_pixels(before, *frame).count, 0);
}

// The frame pass saves exactly these rows before greetings are drawn over a
// scene in place, so a row written outside them would be lost from the scene.
TEST(WaveTextRows, HoldEveryRowTheTextWrites) {
    const char* text = "greetings, all. abcdefghijklmnopqrstuvwxyz 0123456789";
    const struct {
        int32_t y;
        float amplitude;
    } cases[] = {{173, 12.0f}, {93, 20.0f}, {93, -20.0f}, {40, 0.0f}, {5, 12.0f}, {190, 7.9f}, {-5, 12.0f}};
    for (const auto& c : cases) {
        const WaveTextRows rows = wave_text_rows(c.y, c.amplitude);
        for (const float phase : {0.0f, 77.0f, 300.0f}) {
            auto frame = patterned_frame();
            const auto before = *frame;
            // The wave repeats about every 256 pixels, so text running across the whole 320 pixel
            // frame passes through both its highest and its lowest rows.
            draw_wave_text(*frame, text, 0, c.y, phase, c.amplitude);
            const auto changed = changed_pixels(before, *frame);
            // Without a change the bounds would be 200 and -1, which satisfy both checks below and
            // prove nothing.
            ASSERT_GT(changed.count, 0) << "row " << c.y << ", amplitude " << c.amplitude;
            EXPECT_GE(changed.y0, rows.first) << "row " << c.y << ", amplitude " << c.amplitude << ", phase " << phase;
            EXPECT_LT(changed.y1, rows.end) << "row " << c.y << ", amplitude " << c.amplitude << ", phase " << phase;
        }
    }
}

TEST(WaveTextRows, AreTheBandAndTheLiftsForTheShowsText) {
    const struct {
        int32_t y;
        float amplitude;
        int64_t first, end;
    } cases[] = {
        {173, 12.0f, 160, 198},  // the greetings: band 160..196, glyphs lifted to 161..197
        {93, 20.0f, 73, 126},    // the names
        {113, 0.0f, 113, 126},   // a credits line
        {50, 11.99f, 39, 74},    // no band below 12 exactly
    };
    for (const auto& c : cases) {
        // Lifts reach the truncated amplitude both ways and the cell adds 13 rows: 93 - 20 = 73
        // and 93 + 20 + 13 = 126, while 11.99 counts as 11. For the greetings the band starts
        // first and the text ends last, so the range joins the two.
        const WaveTextRows rows = wave_text_rows(c.y, c.amplitude);
        EXPECT_EQ(rows.first, c.first) << "row " << c.y << ", amplitude " << c.amplitude;
        EXPECT_EQ(rows.end, c.end) << "row " << c.y << ", amplitude " << c.amplitude;
    }
    // A lift beyond int32 or NaN is not bounded by any row of the frame.
    for (const float amplitude : {1e30f, -1e30f, std::nanf("")}) {
        // NaN compares false with every number, so it can slip past a plain limit check; the range
        // then has to cover the whole frame.
        const WaveTextRows unbounded = wave_text_rows(100, amplitude);
        EXPECT_LE(unbounded.first, 0) << amplitude;
        EXPECT_GE(unbounded.end, frame_height) << amplitude;
    }
}

}  // namespace
}  // namespace tavir
