/*
 * Checks the credits scroller, a title picture centred on a moving y with lines of text below it,
 * against two separate models. reference_credits draws the picture and every line through the
 * raster routines, which shows that skipping hidden lines changes nothing; stamped_credits copies
 * picture words and glyph cells itself, which pins the layout without those routines. Each
 * comparison starts both frames from the same contents, so a stray or missing pixel shows up. The
 * fill variant is held to the result of drawing on a zeroed frame.
 */
#include "core/effects/scrollers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/font.hpp"

namespace tavir {
namespace {

constexpr uint32_t green_key = 0x0000FF00u;

// Row and column in their own bytes, a top byte of its own, some keyed-out
// green and some black that must still be drawn.
uint32_t title_word(int row, int col) {
    if ((row + col) % 7 == 0) return green_key;
    if ((row * col) % 11 == 3) return 0;
    // Row and column must each stay below 256 to keep to their own bytes: row 2, column 3 gives
    // 0x3C020381. The 0x81 at the bottom keeps these words from ever equalling the green key.
    return 0x3C000000u | (row << 16) | (col << 8) | 0x81u;
}

std::unique_ptr<TitlePicture> fixture_title() {
    auto title = std::make_unique<TitlePicture>();
    for (int row = 0; row < title_height; ++row)
        for (int col = 0; col < title_width; ++col) (*title)[row * title_width + col] = title_word(row, col);
    return title;
}

std::unique_ptr<Frame> patterned_frame() {
    auto frame = std::make_unique<Frame>();
    // The product wraps in 32 bits and the shift leaves 24, so the pattern cannot disturb the 0xA5
    // on top. The result depends on k alone, so two calls give equal frames.
    for (int k = 0; k < frame_pixels; ++k) frame->pixels[k] = 0xA5000000u | static_cast<uint32_t>(k * 2654435761u >> 8);
    return frame;
}

// The credits lines, cut at each CR and stepped over its CR LF, up to the final CR LF.
std::vector<std::string> credits_lines() {
    std::vector<std::string> lines;
    const std::string text(credits_text.data());
    size_t offset = 0;
    // Stopping two short of the length keeps the final CR LF from adding an empty line. Empty
    // lines inside the text are kept, since each still takes 20 rows: "AB", CR LF, CR LF, "C", CR
    // LF gives "AB", "" and "C".
    while (offset < credits_length - 2 && offset < text.size()) {
        const size_t cr = text.find('\r', offset);
        const size_t end = cr == std::string::npos ? text.size() : cr;
        lines.push_back(text.substr(offset, end - offset));
        offset = end + 2;
    }
    return lines;
}

// The picture and every line drawn, visible or not, with no shortcut.
void reference_credits(Frame& frame, const TitlePicture& title, int32_t y) {
    draw_scaled_image(frame, title.data(), 160, y, title_width, title_height, title_width, title_height);
    // Rows are summed in 64 bits, so a y near the int32 limits cannot overflow; a line is drawn
    // only if its row fits the parameter.
    int64_t row = int64_t{y} + 90;
    for (const std::string& line : credits_lines()) {
        if (row >= INT32_MIN && row <= INT32_MAX) draw_wave_text(frame, line.c_str(), 16, static_cast<int32_t>(row), 0.0f, 0.0f);
        row += 20;
    }
}

// The picture copied word by word and each line's glyph cells stamped from the
// font strip at x = 16 + 12 i, row y + 90 + 20 k, clipped per pixel.
void stamped_credits(Frame& frame, const TitlePicture& title, int32_t y) {
    for (int row = 0; row < title_height; ++row)
        for (int col = 0; col < title_width; ++col) {
            // The picture is centred on (160, y): its 160 rows start at y - 80, and 249 / 2 = 124
            // puts its left edge at column 36.
            const int64_t fy = int64_t{y} - 80 + row;
            const uint32_t word = title[row * title_width + col];
            if (fy >= 0 && fy < frame_height && word != green_key) frame.at(36 + col, static_cast<int>(fy)) = word;
        }
    const std::vector<std::string> lines = credits_lines();
    for (size_t k = 0; k < lines.size(); ++k)
        for (size_t i = 0; i < lines[k].size(); ++i) {
            const int glyph = glyph_index(lines[k][i]);
            // A character without a glyph leaves its cell blank but still takes 12 columns,
            // because fx is computed from i.
            if (glyph < 0) continue;
            for (int r = 0; r < 13; ++r)
                for (int j = 0; j < 10; ++j) {
                    const int64_t fy = int64_t{y} + 90 + 20 * static_cast<int64_t>(k) + r;
                    const int64_t fx = 16 + 12 * static_cast<int64_t>(i) + j;
                    const uint32_t ink = 16u * font_strip[r * font_strip_width + 10 * glyph + j];
                    if (ink != 0 && fy >= 0 && fy < frame_height && fx < frame_width)
                        frame.at(static_cast<int>(fx), static_cast<int>(fy)) = ink << 16 | ink << 8 | ink;
                }
        }
}

class CreditsTest : public ::testing::Test {
protected:
    std::unique_ptr<TitlePicture> title = fixture_title();
    std::unique_ptr<Frame> frame = patterned_frame();
    std::unique_ptr<Frame> before = patterned_frame();
};

TEST_F(CreditsTest, BelowTheFrameAtTheStart) {
    // The picture's top row is 280 - 80 = 200, the first one past the bottom of the frame.
    draw_credits_scroller(*frame, *title, 280);
    EXPECT_EQ(frame->pixels, before->pixels);
}

TEST_F(CreditsTest, AboveTheFrameAtTheEnd) {
    draw_credits_scroller(*frame, *title, -1519);
    EXPECT_EQ(frame->pixels, before->pixels);
}

TEST_F(CreditsTest, PictureCentredOnYUnscaledUnderTheGreenKey) {
    draw_credits_scroller(*frame, *title, 100);
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < frame_width; ++x) {
            const bool in_picture = x >= 36 && x <= 284 && y >= 20 && y <= 179;
            // The green key also stands for "nothing drawn" outside the picture, so margins and
            // the gap in rows 180 to 189 must keep the old pixels. Row 190 is where the text
            // begins.
            const uint32_t word = in_picture ? title_word(y - 20, x - 36) : green_key;
            const uint32_t expected = word == green_key ? before->at(x, y) : word;
            ASSERT_EQ(frame->at(x, y), expected) << x << "," << y;
        }
}

TEST_F(CreditsTest, FirstLineShowsItsTopTenRowsFlatAt190) {
    const std::vector<std::string> lines = credits_lines();
    auto expected = patterned_frame();
    if (!lines.empty()) draw_wave_text(*expected, lines[0].c_str(), 16, 190, 0.0f, 0.0f);
    draw_credits_scroller(*frame, *title, 100);
    for (int y = 190; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) ASSERT_EQ(frame->at(x, y), expected->at(x, y)) << x << "," << y;
}

TEST_F(CreditsTest, LinesSitFlatTwentyRowsApartBelowThePicture) {
    auto expected = std::make_unique<Frame>();
    // Picture and line 0; a block of whole lines; lines 61 to 66, the last; line 66 cut at the top.
    for (const int32_t y : {100, 0, -1000, -1300, -1412}) {
        *frame = *before;
        *expected = *before;
        draw_credits_scroller(*frame, *title, y);
        stamped_credits(*expected, *title, y);
        ASSERT_EQ(frame->pixels, expected->pixels) << "y " << y;
    }
}

TEST_F(CreditsTest, EveryPositionMatchesDrawingEveryLine) {
    auto expected = std::make_unique<Frame>();
    for (int32_t y = -1700; y <= 400; y += 3) {
        *frame = *before;
        *expected = *before;
        draw_credits_scroller(*frame, *title, y);
        reference_credits(*expected, *title, y);
        ASSERT_EQ(frame->pixels, expected->pixels) << "y " << y;
    }
    for (const int32_t y : {INT32_MIN, INT32_MIN + 1500, INT32_MAX - 100, INT32_MAX}) {
        *frame = *before;
        draw_credits_scroller(*frame, *title, y);
        EXPECT_EQ(frame->pixels, before->pixels) << "y " << y;
    }
}

TEST_F(CreditsTest, FillLeavesWhatDrawingOnAClearedFrameLeaves) {
    auto expected = std::make_unique<Frame>();
    for (int32_t y = -1700; y <= 400; y += 7) {
        expected->pixels.fill(0);
        draw_credits_scroller(*expected, *title, y);
        *frame = *before;
        // The fill starts from the pattern, so any pixel it failed to overwrite would differ from
        // the zeroed frame.
        fill_credits_scroller(*frame, *title, y);
        ASSERT_EQ(frame->pixels, expected->pixels) << "y " << y;
    }
    for (const int32_t y : {INT32_MIN, INT32_MAX}) {
        fill_credits_scroller(*frame, *title, y);
        EXPECT_TRUE(std::all_of(frame->pixels.begin(), frame->pixels.end(), [](uint32_t w) { return w == 0; }))
            << "y " << y;
    }
}

}  // namespace
}  // namespace tavir
