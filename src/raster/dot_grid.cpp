/*
 * Leaves the frame as it is and returns sixteen zero sizes for any argument.
 */
#include "raster/dot_grid.hpp"

namespace tavir {

void fill_dot(const uint8_t*, Frame&, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
std::array<uint8_t, 16> dot_grid_sizes(float) { return {}; }
void draw_dot_grid(Frame&, float, uint32_t) {}

}  // namespace tavir
