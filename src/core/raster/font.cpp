#include "font.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/assets/assets.hpp"
#include "numbers.hpp"

namespace tavir {
namespace {

constexpr int cell_width = glyph_cell_width;
constexpr int cell_height = glyph_cell_height;
constexpr int advance = 12;
constexpr int line_break_advance = 24;

// Rows y-13..y+23 hold every glyph's ink for offsets within +-12.
constexpr int band_above = 13;
constexpr int band_below = 23;
constexpr float band_amplitude = 12.0f;

// A quarter of red, green and blue, each rounded down; the fourth byte stays.
uint32_t darkened(uint32_t word) { return (word & 0xFF000000) | ((word >> 2) & 0x003F3F3F); }

// Clipped to the frame: the band is meant for 13 <= y <= 176, where it never is.
void darken_band(Frame& frame, int32_t y) {
    const int64_t first = std::max<int64_t>(0, int64_t{y} - band_above);
    const int64_t last = std::min<int64_t>(frame_height - 1, int64_t{y} + band_below);
    for (int64_t row = first; row <= last; ++row) {
        uint32_t* pixel = &frame.at(0, static_cast<int>(row));
        for (int x = 0; x < frame_width; ++x) pixel[x] = darkened(pixel[x]);
    }
}

// Ink 0 keeps the word; any other sets it grey, fourth byte cleared.
uint32_t grey_word(uint8_t ink) {
    const uint32_t grey = 16u * ink;
    return grey << 16 | grey << 8 | grey;
}

uint32_t inked(uint32_t word, uint8_t ink) { return ink != 0 ? grey_word(ink) : word; }

// The show's own strip as frame words, glyph by glyph, row by row, 0 where
// there is no ink: a cell row is then ten words kept or replaced by masks,
// which the compiler vectorises. The byte loop branched on every pixel, the
// glyph edges mispredicted, and draw_glyph was a sixth of the show's time;
// a full page of credits (BM_CreditsScroller/-1000) went from 28 to 12 us.
// Masks, not a choice: GCC turns a choice back into branches. All ten
// results are formed before any is stored, so no store can alias a later
// load and the row goes through vector registers (21 against 12 us a page).
void ink_cell_row(uint32_t* row, const uint32_t* words) {
    uint32_t out[cell_width];
    for (int j = 0; j < cell_width; ++j) out[j] = (row[j] & (0u - (words[j] == 0))) | words[j];
    std::memcpy(row, out, sizeof out);
}

// Rows first_ink..end_ink-1 of a glyph hold all of its ink; the rows outside
// leave the frame as it was, so they are not visited. Empty for the space.
struct StripGlyphs {
    std::array<uint32_t, glyph_count * cell_height * cell_width> words;
    std::array<uint8_t, glyph_count> first_ink;
    std::array<uint8_t, glyph_count> end_ink;
};

const StripGlyphs& strip_glyphs() {
    static const StripGlyphs glyphs = [] {
        StripGlyphs built{};
        for (int g = 0; g < glyph_count; ++g) {
            int first = cell_height;
            int end = 0;
            for (int r = 0; r < cell_height; ++r) {
                for (int j = 0; j < cell_width; ++j) {
                    const uint8_t ink = font_strip[r * font_strip_width + cell_width * g + j];
                    built.words[(g * cell_height + r) * cell_width + j] = ink != 0 ? grey_word(ink) : 0u;
                    if (ink != 0) {
                        first = std::min(first, r);
                        end = r + 1;
                    }
                }
            }
            built.first_ink[g] = static_cast<uint8_t>(std::min(first, end));
            built.end_ink[g] = static_cast<uint8_t>(end);
        }
        return built;
    }();
    return glyphs;
}

}  // namespace

int glyph_index(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '1' && c <= '9') return 26 + (c - '1');
    switch (c) {
        case '0': return 35;
        case ' ': return 36;
        case '.': return 37;
        case ',': return 38;
        case '!': return 39;
        case '?': return 40;
        case ':': return 41;
        default: return -1;
    }
}

void draw_glyph(Frame& frame, const uint8_t* font, int32_t x, int32_t y, int32_t glyph_index) {
    if (glyph_index < 0 || glyph_index >= glyph_count) return;
    const int64_t first_col = std::max<int64_t>(0, -int64_t{x});
    const int64_t end_col = std::min<int64_t>(cell_width, frame_width - int64_t{x});
    int64_t first_row = std::max<int64_t>(0, -int64_t{y});
    int64_t end_row = std::min<int64_t>(cell_height, frame_height - int64_t{y});
    if (first_col >= end_col) return;
    const StripGlyphs* strip = font == font_strip.data() ? &strip_glyphs() : nullptr;
    if (strip != nullptr) {
        // Many cell rows of a credits line are empty, its spaces wholly:
        // 12 against 6 us a page (BM_CreditsScroller/-1000).
        first_row = std::max<int64_t>(first_row, strip->first_ink[glyph_index]);
        end_row = std::min<int64_t>(end_row, strip->end_ink[glyph_index]);
    }
    for (int64_t r = first_row; r < end_row; ++r) {
        const uint8_t* ink = font + r * font_strip_width + cell_width * glyph_index;
        uint32_t* row = &frame.at(static_cast<int>(x + first_col), static_cast<int>(y + r));
        if (strip != nullptr && first_col == 0 && end_col == cell_width) {
            ink_cell_row(row, strip->words.data() + (glyph_index * cell_height + r) * cell_width);
            continue;
        }
        for (int64_t j = first_col; j < end_col; ++j, ++row) *row = inked(*row, ink[j]);
    }
}

// A character without a glyph (capitals, other punctuation, a lone CR) draws
// nothing and advances the pen like any other.
void draw_wave_text(Frame& frame, const char* text, int32_t x, int32_t y, float phase, float amplitude) {
    if (amplitude == band_amplitude) darken_band(frame, y);
    int64_t pen_x = x;
    for (const char* c = text; *c != '\0';) {
        if (c[0] == '\r' && c[1] == '\n') {
            pen_x += line_break_advance;
            c += 2;
            continue;
        }
        const int glyph = glyph_index(*c);
        // Off-frame pens draw nothing whatever their wave offset; skip the sine.
        if (glyph >= 0 && pen_x > -cell_width && pen_x < frame_width) {
            // Flat text (the credits) lifts by exactly 0 whatever the sine: skip it.
            const double lift = amplitude == 0.0f ? 0.0
                                : static_cast<double>(amplitude) *
                                  std::sin((static_cast<double>(pen_x) + static_cast<double>(phase)) * angle_unit);
            const int64_t glyph_y = int64_t{y} + trunc_i32(lift);
            if (glyph_y > -cell_height && glyph_y < frame_height) {
                draw_glyph(frame, font_strip.data(), static_cast<int32_t>(pen_x), static_cast<int32_t>(glyph_y),
                           glyph);
            }
        }
        pen_x += advance;
        ++c;
    }
}

WaveTextRows wave_text_rows(int32_t y, float amplitude) {
    // |amplitude * sin| never exceeds |amplitude|, so neither does its truncation;
    // beyond int32 (or NaN) the lift is unbounded as far as rows go.
    const double reach_f = std::fabs(static_cast<double>(amplitude));
    const int64_t reach = reach_f < 2147483648.0 ? static_cast<int64_t>(reach_f) : int64_t{1} << 31;
    WaveTextRows rows{int64_t{y} - reach, int64_t{y} + reach + cell_height};
    if (amplitude == band_amplitude) {
        rows.first = std::min(rows.first, int64_t{y} - band_above);
        rows.end = std::max(rows.end, int64_t{y} + band_below + 1);
    }
    return rows;
}

}  // namespace tavir
