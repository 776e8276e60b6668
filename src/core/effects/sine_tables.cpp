/*
 * Computes two shared 16.16 tables once for reading by reference; both hold zeros until
 * build_sine_tables runs, so it must precede any warp.
 */
#include "sine_tables.hpp"

#include <cmath>

#include "core/raster/numbers.hpp"

namespace tavir {
namespace {
SineTable sines{};
SineTable cosines{};
}  // namespace

void build_sine_tables() {
    for (int i = 0; i < 256; ++i) {
        const double angle = i * angle_unit;
        sines[i] = trunc_i32(std::sin(angle) * 65536.0);
        // At i = 0 the cosine is 1.0, stored as 65536.
        cosines[i] = trunc_i32(std::cos(angle) * 65536.0);
    }
}

const SineTable& sine_table() { return sines; }
const SineTable& cosine_table() { return cosines; }

}  // namespace tavir
