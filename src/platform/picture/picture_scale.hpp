// The picture scaled in software into a target's memory, for displays that
// present a plain pixel buffer (no GPU, or one that draws in software).
#pragma once

#include <cstdint>
#include <vector>

#include "picture_placement.hpp"

namespace tavir {

// One output pixel of a linear filter: weight/256 of source pixel second and
// the rest of first.
struct LinearTap {
    int first, second;
    uint32_t weight;
};

// The taps from source_size pixels, prescaled by prescale, filtered to
// out_size, for every output pixel in order. Exposed for tests.
std::vector<LinearTap> linear_taps(int source_size, int prescale, int out_size);

class PictureScaler {
public:
    // Draws the width x height picture (0x00RRGGBB words, rows without gaps) into
    // target at placement's rectangle; target_pitch is in words. Exactly the
    // nearest-neighbour prescale followed by a linear filter to the rectangle,
    // texel centres as a GPU samples them; where the prescale already has the
    // rectangle's size, it is a plain nearest-neighbour copy. Writes nothing
    // outside the rectangle.
    // The filter is separable: each source row is filtered across once, and
    // each output row is one blend of two of those, or a copy of one.
    void draw(const uint32_t* picture, int width, int height, uint32_t* target, int target_pitch,
              const Placement& placement);

private:
    void draw_filtered(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                       const Placement& placement);
    const uint32_t* filtered_row(const uint32_t* picture, int width, int row, int keep);

    Placement built_{};
    int built_width_ = 0;
    int built_height_ = 0;
    std::vector<LinearTap> columns_;
    std::vector<LinearTap> rows_;
    // The output columns as spans: a run of copies of one source pixel, or
    // a single blend.
    struct ColumnSpan {
        int start, count;
        LinearTap tap;
    };
    std::vector<ColumnSpan> column_spans_;
    // One source row widened, to put down as many times as it is tall.
    std::vector<uint32_t> widened_;
    // Two source rows filtered across, and which rows they are.
    std::vector<uint32_t> filtered_[2];
    int filtered_index_[2] = {-1, -1};
};

}  // namespace tavir
