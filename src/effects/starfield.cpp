/*
 * Keeps two separate zero-initialised star tables and lends them out read-only; initialising,
 * placing and drawing alter neither.
 */
#include "effects/starfield.hpp"

namespace tavir {
namespace {
StarTable start_table{};
StarTable work_table{};
}  // namespace

void starfield_init() {}
void starfield_place(int32_t) {}
void starfield_draw(Frame&) {}
const StarTable& star_start_table() { return start_table; }
const StarTable& star_work_table() { return work_table; }

}  // namespace tavir
