// The picture scaled in software into a target's memory, for displays that
// present a plain pixel buffer (no GPU, or one that draws in software).
#pragma once

#include <cstdint>
#include <vector>

#include "core/raster/kept_picture.hpp"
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

// A rectangle of a target, in its words.
struct PictureRect {
    int x, y, w, h;
    bool operator==(const PictureRect&) const = default;
};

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
    // Given changes, which keeps this picture, only the output pixels that
    // its changed tiles reach are drawn: the target must hold, at the same
    // placement, the picture before them. Changes to most tiles are drawn
    // as the whole picture.
    void draw(const uint32_t* picture, int width, int height, uint32_t* target, int target_pitch,
              const Placement& placement, const KeptPicture* changes = nullptr);

    // Rectangles that hold all the last draw wrote, in the target's words:
    // the whole rectangle without changes, else a few for each band of
    // band_rows source rows, one for each run of tiles that changed in the
    // band, runs a tile apart joined. Each rectangle is one request to the
    // display, so a few larger ones cost it less than many exact.
    const std::vector<PictureRect>& drawn() const { return drawn_; }
    static constexpr int band_rows = 8;

private:
    void draw_widened(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                      const Placement& placement, const KeptPicture* changes);
    void draw_filtered(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                       const Placement& placement, const KeptPicture* changes);
    void build_taps(int width, int height, const Placement& placement);
    const uint32_t* filtered_row(const uint32_t* picture, int width, int row, int keep, const KeptPicture* changes);
    void filter_columns(const uint32_t* source, uint32_t* out, int from, int to);
    void note_changed(int width, int height, const Placement& placement, bool filtered, const KeptPicture& changes);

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
    // The span that holds each output column.
    std::vector<int> span_of_column_;
    // For each source column boundary x (0 to width): the first output
    // column whose taps reach x or past it, and the first whose taps lie
    // wholly at x or past it, so a change to source columns [a, b) reaches
    // output columns [reach_from_[a], reach_to_[b]). The same of rows.
    std::vector<int> reach_from_;
    std::vector<int> reach_to_;
    std::vector<int> row_reach_from_;
    std::vector<int> row_reach_to_;
    // One source row widened, to put down as many times as it is tall.
    std::vector<uint32_t> widened_;
    // Two source rows filtered across, and which rows they are.
    std::vector<uint32_t> filtered_[2];
    int filtered_index_[2] = {-1, -1};
    std::vector<PictureRect> drawn_;
};

}  // namespace tavir
