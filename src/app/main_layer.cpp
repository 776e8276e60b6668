/*
 * Defines the main layer's draw call, which leaves the frame unchanged.
 */
#include "app/layers.hpp"

namespace tavir {

void draw_main_layer(Frame&, const ShowImages&, int32_t) {}

}  // namespace tavir
