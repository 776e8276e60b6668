#include "picture_scale.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tavir {
namespace {

// weight/256 of b and the rest of a, each channel rounded; the fourth byte
// comes out 0. Red and blue share one multiply: their sums cannot carry into
// each other, nor past 32 bits.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t red_blue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8) & 0x00FF00u;
    return red_blue | green;
}

}  // namespace

std::vector<LinearTap> linear_taps(int source_size, int prescale, int out_size) {
    std::vector<LinearTap> taps(static_cast<size_t>(std::max(out_size, 0)));
    if (source_size <= 0 || prescale <= 0 || out_size <= 0) return taps;
    const int64_t prescaled = int64_t{source_size} * prescale;
    const int64_t last = prescaled - 1;
    const int64_t denominator = 2 * int64_t{out_size};
    for (int i = 0; i < out_size; ++i) {
        // The sample lands at u = (i + 1/2) * prescaled / out_size - 1/2 prescaled pixels,
        // held as numerator / denominator; below the first centre it clamps.
        const int64_t numerator = (2 * int64_t{i} + 1) * prescaled - out_size;
        const int64_t floor_u = numerator >= 0 ? numerator / denominator : -1;
        const int64_t fraction = numerator - floor_u * denominator;
        const int64_t left = std::clamp<int64_t>(floor_u, 0, last);
        const int64_t right = std::clamp<int64_t>(floor_u + 1, 0, last);
        LinearTap& tap = taps[static_cast<size_t>(i)];
        tap.first = static_cast<int>(left / prescale);
        tap.second = static_cast<int>(right / prescale);
        tap.weight = tap.first == tap.second ? 0 : static_cast<uint32_t>((fraction * 256 + denominator / 2) / denominator);
        if (tap.weight == 256) {
            tap.first = tap.second;
            tap.weight = 0;
        }
    }
    return taps;
}

void PictureScaler::draw(const uint32_t* picture, int width, int height, uint32_t* target, int target_pitch,
                         const Placement& placement) {
    if (width <= 0 || height <= 0 || placement.w <= 0 || placement.h <= 0) return;
    uint32_t* origin = target + static_cast<ptrdiff_t>(placement.y) * target_pitch + placement.x;
    if (!needs_filter(placement, width, height)) {
        // Each source row is widened once, then copied down prescale_y - 1 times.
        const int kx = placement.prescale_x;
        const size_t row_bytes = static_cast<size_t>(placement.w) * sizeof(uint32_t);
        for (int y = 0; y < height; ++y) {
            uint32_t* first = origin + static_cast<ptrdiff_t>(y) * placement.prescale_y * target_pitch;
            const uint32_t* source = picture + static_cast<ptrdiff_t>(y) * width;
            uint32_t* out = first;
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = source[x];
                for (int i = 0; i < kx; ++i) *out++ = pixel;
            }
            for (int copy = 1; copy < placement.prescale_y; ++copy) {
                std::memcpy(first + static_cast<ptrdiff_t>(copy) * target_pitch, first, row_bytes);
            }
        }
        return;
    }
    draw_filtered(picture, width, height, origin, target_pitch, placement);
}

void PictureScaler::draw_filtered(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                                  const Placement& placement) {
    const bool built = built_.w == placement.w && built_.h == placement.h &&
                       built_.prescale_x == placement.prescale_x && built_.prescale_y == placement.prescale_y &&
                       built_width_ == width && built_height_ == height;
    if (!built) {
        built_ = placement;
        built_width_ = width;
        built_height_ = height;
        columns_ = linear_taps(width, placement.prescale_x, placement.w);
        rows_ = linear_taps(height, placement.prescale_y, placement.h);
        for (auto& row : filtered_) row.assign(static_cast<size_t>(placement.w), 0);
    }
    filtered_index_[0] = filtered_index_[1] = -1;
    const size_t row_bytes = static_cast<size_t>(placement.w) * sizeof(uint32_t);
    for (int y = 0; y < placement.h; ++y) {
        const LinearTap& tap = rows_[static_cast<size_t>(y)];
        const uint32_t* upper = filtered_row(picture, width, tap.first, tap.second);
        uint32_t* out = origin + static_cast<ptrdiff_t>(y) * target_pitch;
        if (tap.weight == 0) {
            std::memcpy(out, upper, row_bytes);
            continue;
        }
        const uint32_t* lower = filtered_row(picture, width, tap.second, tap.first);
        for (int x = 0; x < placement.w; ++x) out[x] = mix(upper[x], lower[x], tap.weight);
    }
}

// Source row `row` filtered across, in whichever buffer does not hold row `keep`.
const uint32_t* PictureScaler::filtered_row(const uint32_t* picture, int width, int row, int keep) {
    for (int i = 0; i < 2; ++i) {
        if (filtered_index_[i] == row) return filtered_[i].data();
    }
    const int slot = filtered_index_[0] == keep ? 1 : 0;
    const uint32_t* source = picture + static_cast<ptrdiff_t>(row) * width;
    uint32_t* out = filtered_[slot].data();
    for (size_t x = 0; x < columns_.size(); ++x) {
        const LinearTap& tap = columns_[x];
        const uint32_t a = source[tap.first];
        out[x] = tap.weight == 0 ? a : mix(a, source[tap.second], tap.weight);
    }
    filtered_index_[slot] = row;
    return out;
}

}  // namespace tavir
