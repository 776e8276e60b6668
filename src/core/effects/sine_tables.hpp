// The 16.16 sine and cosine of the 256 angle units, read by the rotozoomer and the texture warp.
#pragma once

#include <array>
#include <cstdint>

namespace tavir {

using SineTable = std::array<int32_t, 256>;

// Entry i is trunc(sin(i * angle_unit) * 65536), and likewise for cosine.
void build_sine_tables();
const SineTable& sine_table();
const SineTable& cosine_table();

}  // namespace tavir
