// The bitmap font and the wave text writer that draws all of the show's lettering.
#pragma once

#include <cstdint>

#include "frame.hpp"

namespace tavir {

constexpr int glyph_count = 42;
// Each glyph's cell in the strip, side by side from column 0.
constexpr int glyph_cell_width = 10;
constexpr int glyph_cell_height = 13;

// Glyph of a character, or -1 for one the font has no glyph for.
int glyph_index(char c);

// Draws glyph glyph_index (0..41) of the 425x13 intensity strip with its cell's
// top-left at (x, y), clipped to the frame. Ink v is written as 0x00VVVVVV with
// v = 16*value; value 0 leaves the pixel. Any other index draws nothing.
void draw_glyph(Frame& frame, const uint8_t* font, int32_t x, int32_t y, int32_t glyph_index);

// Draws a NUL-ended text from pen x on base row y, each glyph lifted by
// trunc(amplitude * sin((pen_x + phase) * angle_unit)). At amplitude exactly 12
// the 37 rows y-13..y+23 are first darkened to a quarter (clipped to the frame).
// CR LF advances the pen 24 pixels; every other character 12, and one without
// a glyph draws nothing.
void draw_wave_text(Frame& frame, const char* text, int32_t x, int32_t y, float phase, float amplitude);

// The rows first..end-1 that draw_wave_text on base row y may write, unclipped:
// the lifts are at most |amplitude|, and the band's rows are among them.
struct WaveTextRows {
    int64_t first;
    int64_t end;
};
WaveTextRows wave_text_rows(int32_t y, float amplitude);

}  // namespace tavir
