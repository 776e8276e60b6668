#include "dot_grid.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/assets/assets.hpp"
#include "numbers.hpp"
#include "scaled_box.hpp"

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

namespace {

// A disc row fits one 64-bit word of box columns; larger discs (which no
// progress value gives) are drawn one by one instead.
constexpr int widest_masked_size = 64;

uint64_t bits_below(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The inside cells of each mask row as runs [begin, end) of mask columns.
struct MaskRuns {
    struct Run {
        uint8_t begin, end;
    };
    std::array<uint8_t, dot_mask_size> count{};
    std::array<std::array<Run, (dot_mask_size + 1) / 2>, dot_mask_size> runs{};
};

MaskRuns mask_runs(const uint8_t* mask) {
    MaskRuns m;
    for (int row = 0; row < dot_mask_size; ++row) {
        const uint8_t* cells = mask + row * dot_mask_size;
        for (int col = 0; col < dot_mask_size;) {
            if (cells[col] == mask_outside) {
                ++col;
                continue;
            }
            const int begin = col;
            while (col < dot_mask_size && cells[col] != mask_outside) ++col;
            m.runs[row][m.count[row]++] = {static_cast<uint8_t>(begin), static_cast<uint8_t>(col)};
        }
    }
    return m;
}

// Bit j set where box column j of a size x size disc is inside, for each box
// row i. Box column j shows mask column (j * step) >> 16, which never falls as j
// grows, so a run of mask columns [a, b) shows in the box columns from start[a]
// to start[b], start[m] being the first box column showing column m or beyond.
std::array<uint64_t, widest_masked_size> disc_rows(const MaskRuns& runs, int size) {
    std::array<uint64_t, widest_masked_size> rows{};
    const int64_t step = int64_t{dot_mask_size} * 65536 / size;
    int start[dot_mask_size + 1];
    int j = 0;
    for (int m = 0; m <= dot_mask_size; ++m) {
        while (j < size && ((j * step) >> 16) < m) ++j;
        start[m] = j;
    }
    for (int i = 0; i < size; ++i) {
        const int row = static_cast<int>((i * step) >> 16);
        for (int n = 0; n < runs.count[row]; ++n) {
            rows[i] |= bits_below(start[runs.runs[row][n].end]) & ~bits_below(start[runs.runs[row][n].begin]);
        }
    }
    return rows;
}

// One bit a frame pixel, in pixel order: a row is five whole words.
constexpr int cover_words = frame_pixels / 64;
constexpr int row_words = frame_width / 64;

// Calls fill(begin, end) for each run of set bits, in order; a run may span
// words and rows. A bit that differs from the one before it starts or ends a
// run, so each word is one shift and XOR, and each run two bit scans.
template <typename Fill>
void for_each_run(const uint64_t* cover, Fill fill) {
    uint64_t previous_top = 0;
    int begin = 0;
    bool inside = false;
    for (int w = 0; w < cover_words; ++w) {
        uint64_t edges = cover[w] ^ ((cover[w] << 1) | previous_top);
        previous_top = cover[w] >> 63;
        while (edges != 0) {
            const int k = w * 64 + std::countr_zero(edges);
            edges &= edges - 1;
            if (inside) fill(begin, k);
            begin = k;
            inside = !inside;
        }
    }
    if (inside) fill(begin, frame_pixels);
}

// The union of the grid's discs as one bit a pixel; each disc row ORs its
// bits, clipped to the frame, into two words. Discs up to 40 pixels high reach
// at most 20 rows from their centres, so from row 30 to row 189 every frame
// row is covered by the same discs as the row 20 above or below it: there the
// union repeats every 20 rows, and rows 50 to 189 are copied, not drawn.
void cover_discs(uint64_t* cover, const uint8_t* mask, const std::array<uint8_t, 16>& sizes) {
    struct Rows {
        int begin, end;
    };
    constexpr Rows drawn_when_repeating[2] = {{0, 50}, {frame_height - 10, frame_height}};
    constexpr Rows drawn_always[2] = {{0, frame_height}, {frame_height, frame_height}};
    const bool repeats = *std::max_element(sizes.begin(), sizes.end()) <= 2 * grid_spacing;
    const Rows(&drawn)[2] = repeats ? drawn_when_repeating : drawn_always;

    const MaskRuns runs = mask_runs(mask);
    for (int c = 0; c < grid_columns; ++c) {
        const int size = sizes[c];
        if (size < 1) continue;
        std::array<uint64_t, widest_masked_size> rows = disc_rows(runs, size);
        int left = 10 + grid_spacing * c - (size >> 1);
        for (uint64_t& bits : rows) {
            if (left < 0) bits >>= -left;
            bits &= bits_below(frame_width - std::max(left, 0));
        }
        left = std::max(left, 0);
        const int shift = left & 63;
        for (int r = 0; r < grid_rows; ++r) {
            const int top = 10 + grid_spacing * r - (size >> 1);
            for (const Rows& band : drawn) {
                for (int i = std::max(0, band.begin - top); i < std::min(size, band.end - top); ++i) {
                    uint64_t* word = cover + (top + i) * row_words + (left >> 6);
                    word[0] |= rows[i] << shift;
                    word[1] |= (rows[i] >> 1) >> (63 - shift);
                }
            }
        }
    }
    if (repeats) {
        for (int k = drawn[0].end * row_words; k < drawn[1].begin * row_words; ++k) {
            cover[k] = cover[k - grid_spacing * row_words];
        }
    }
}

}  // namespace

void fill_dot_grid(Frame& frame, const uint8_t* mask, const std::array<uint8_t, 16>& sizes, uint32_t colour) {
    if (*std::max_element(sizes.begin(), sizes.end()) > widest_masked_size) {
        for (int r = 0; r < grid_rows; ++r) {
            for (int c = 0; c < grid_columns; ++c) {
                fill_dot(frame, mask, 10 + grid_spacing * c, 10 + grid_spacing * r, sizes[c], sizes[c], colour);
            }
        }
        return;
    }
    // The discs all take one colour, so the frame gets their union, and every
    // covered pixel is stored once: the disc by disc fill stores a pixel up to
    // 3.2 times and tests a mask cell for each (measured 190 us for the full
    // cover, 116 us at progress 0.45, against 9 and 12 us this way).
    // A spare word past the last row takes the carry of its rightmost discs (all zero bits).
    uint64_t cover[cover_words + 1] = {};
    cover_discs(cover, mask, sizes);
    // One fill per run of set bits, runs joining across row ends (the full
    // cover is one fill). The show's colours repeat one byte, which memset
    // stores faster than the word loop (13 against 17 us a full cover).
    const bool one_byte = colour == (colour & 0xFFu) * 0x01010101u;
    uint32_t* out = frame.pixels.data();
    for_each_run(cover, [&](int begin, int end) {
        if (one_byte) {
            std::memset(out + begin, static_cast<int>(colour & 0xFFu), sizeof(uint32_t) * static_cast<size_t>(end - begin));
        } else {
            std::fill(out + begin, out + end, colour);
        }
    });
}

void draw_dot_grid(Frame& frame, float progress, uint32_t colour) {
    fill_dot_grid(frame, dot_mask.data(), dot_grid_sizes(progress), colour);
}

}  // namespace tavir
