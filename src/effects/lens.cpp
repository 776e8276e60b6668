/*
 * Keeps three zero-initialised arrays of lens_cells entries each, two of 32-bit offsets and one of
 * 16-bit brightness, and lends them out read-only. Building and drawing change neither tables nor
 * frames.
 */
#include "effects/lens.hpp"

namespace tavir {
namespace {
std::array<int32_t, lens_cells> offset_x{};
std::array<int32_t, lens_cells> offset_y{};
std::array<int16_t, lens_cells> brightness{};
}  // namespace

void build_lens_tables() {}
const std::array<int32_t, lens_cells>& lens_offset_x() { return offset_x; }
const std::array<int32_t, lens_cells>& lens_offset_y() { return offset_y; }
const std::array<int16_t, lens_cells>& lens_brightness() { return brightness; }
void draw_lens(const Frame&, Frame&, int32_t, int32_t) {}

}  // namespace tavir
