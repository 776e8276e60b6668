#include "app/layers.hpp"

namespace tavir {

void draw_opening_layer(Frame&, int32_t) {}

}  // namespace tavir
