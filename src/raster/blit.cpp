/*
 * Bodies are empty: the four drawing routines return at once and leave frames untouched.
 */
#include "raster/blit.hpp"

namespace tavir {

void draw_gradient(Frame&) {}
void draw_sprite(Frame&, const uint8_t*, int32_t, int32_t) {}
void draw_logo(Frame&) {}
void draw_scaled_image(const uint32_t*, Frame&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace tavir
