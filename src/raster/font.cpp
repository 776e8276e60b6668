/*
 * Returns index -1 for every character and leaves the frame untouched.
 */
#include "raster/font.hpp"

namespace tavir {

int glyph_index(char) { return -1; }
void draw_glyph(const uint8_t*, Frame&, int32_t, int32_t, int32_t) {}
void draw_wave_text(Frame&, const char*, int32_t, int32_t, float, float) {}

}  // namespace tavir
