#include "raster/dot_grid.hpp"

#include "assets/assets.hpp"
#include "raster/numbers.hpp"
#include "raster/scaled_box.hpp"

namespace tavir {
namespace {

constexpr int grid_columns = 16;
constexpr int grid_rows = 10;
constexpr int grid_spacing = 20;
constexpr uint8_t mask_outside = 1;

}  // namespace

void fill_dot(Frame& frame, const uint8_t* mask, int32_t cx, int32_t cy, int32_t w, int32_t h, uint32_t colour) {
    const ScaledBox box = clip_scaled_box(cx, cy, dot_mask_size, dot_mask_size, w, h);
    if (box.empty()) return;
    const int64_t u_start = box.first_col * box.u_step;
    const int64_t count = box.end_col - box.first_col;
    int64_t v = box.first_row * box.v_step;
    for (int64_t i = box.first_row; i < box.end_row; ++i, v += box.v_step) {
        const uint8_t* mask_row = mask + (v >> 16) * dot_mask_size;
        uint32_t* out = &frame.at(static_cast<int>(box.left + box.first_col), static_cast<int>(box.top + i));
        int64_t u = u_start;
        for (int64_t n = 0; n < count; ++n, u += box.u_step) {
            if (mask_row[u >> 16] != mask_outside) out[n] = colour;
        }
    }
}

// Up to 0.3 the discs grow with the leftmost column ahead; from 0.3 to 0.6 the
// right-hand columns catch up. A negative progress gives negative sizes, which
// are clamped to 0 (no disc) rather than wrapped into huge unsigned ones.
std::array<uint8_t, 16> dot_grid_sizes(float progress) {
    const double p = progress;
    double first = 36.0;
    double last = 36.0;
    if (p <= 0.3) {
        first = 120.0 * p;
        last = 0.0;
    } else if (p <= 0.6) {
        last = (p - 0.3) * 120.0;
    }
    const double step = (last - first) * 0.0625;
    std::array<uint8_t, 16> sizes{};
    for (int c = 0; c < grid_columns; ++c) {
        const int32_t size = trunc_i32(c * step + first);
        sizes[c] = static_cast<uint8_t>(size < 0 ? 0 : size);
    }
    return sizes;
}

void draw_dot_grid(Frame& frame, float progress, uint32_t colour) {
    const std::array<uint8_t, 16> sizes = dot_grid_sizes(progress);
    for (int r = 0; r < grid_rows; ++r) {
        for (int c = 0; c < grid_columns; ++c) {
            fill_dot(frame, dot_mask.data(), 10 + grid_spacing * c, 10 + grid_spacing * r, sizes[c], sizes[c], colour);
        }
    }
}

}  // namespace tavir
