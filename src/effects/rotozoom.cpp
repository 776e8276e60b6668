/*
 * Lends out two zero-initialised tables by const reference; the builder and the drawing routine
 * write nothing.
 */
#include "effects/rotozoom.hpp"

namespace tavir {
namespace {
SineTable sines{};
SineTable cosines{};
}  // namespace

void build_sine_tables() {}
const SineTable& sine_table() { return sines; }
const SineTable& cosine_table() { return cosines; }
void draw_rotozoom(Frame&, const Texture64&, int32_t, float) {}

}  // namespace tavir
