/*
 * Defines the overlay layer's draw call, which writes to neither frame.
 */
#include "app/layers.hpp"

namespace tavir {

void draw_overlay_layer(const Frame&, Frame&, const ShowImages&, int32_t) {}

}  // namespace tavir
