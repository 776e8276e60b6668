#include "picture_scale.hpp"

#include <algorithm>
#include <cstddef>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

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

// The same blend four pixels at a time, each channel in a 16-bit lane:
// a * keep + b * weight + 128 is at most 255 * 256 + 128, so it never
// leaves 16 bits, and >> 8 rounds exactly as mix does. The factors for the
// fourth bytes are 0, so those come out 0 as mix gives them.
#if defined(__SSE2__)
using Lanes = __m128i;
inline Lanes load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, Lanes v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline Lanes splat(uint32_t word) { return _mm_set1_epi32(static_cast<int>(word)); }
// factor for B, G and R of two pixels, 0 for their fourth bytes.
inline Lanes colour_factors(uint16_t factor) {
    const auto f = static_cast<short>(factor);
    return _mm_setr_epi16(f, f, f, 0, f, f, f, 0);
}
inline Lanes blend_half(Lanes a, Lanes b, Lanes keep, Lanes weight) {
    const Lanes sum = _mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}
inline Lanes blend(Lanes a, Lanes b, Lanes keep, Lanes weight) {
    const Lanes zero = _mm_setzero_si128();
    const Lanes low = blend_half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), keep, weight);
    const Lanes high = blend_half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), keep, weight);
    return _mm_packus_epi16(low, high);
}
#elif defined(__wasm_simd128__)
using Lanes = v128_t;
inline Lanes load(const void* p) { return wasm_v128_load(p); }
inline void store(void* p, Lanes v) { wasm_v128_store(p, v); }
inline Lanes splat(uint32_t word) { return wasm_u32x4_splat(word); }
inline Lanes colour_factors(uint16_t f) { return wasm_u16x8_make(f, f, f, 0, f, f, f, 0); }
inline Lanes blend_half(Lanes a, Lanes b, Lanes keep, Lanes weight) {
    const Lanes sum = wasm_i16x8_add(wasm_i16x8_mul(a, keep), wasm_i16x8_mul(b, weight));
    return wasm_u16x8_shr(wasm_i16x8_add(sum, wasm_u16x8_splat(128)), 8);
}
inline Lanes blend(Lanes a, Lanes b, Lanes keep, Lanes weight) {
    const Lanes low = blend_half(wasm_u16x8_extend_low_u8x16(a), wasm_u16x8_extend_low_u8x16(b), keep, weight);
    const Lanes high = blend_half(wasm_u16x8_extend_high_u8x16(a), wasm_u16x8_extend_high_u8x16(b), keep, weight);
    return wasm_u8x16_narrow_i16x8(low, high);
}
#endif

// count copies of pixel from out on, in whole runs of four, so up to three
// words past them are written too: the caller writes those again after, or
// leaves room for them.
inline void fill_run(uint32_t* out, uint32_t pixel, int count) {
#if defined(__SSE2__) || defined(__wasm_simd128__)
    const Lanes lanes = splat(pixel);
    for (int i = 0; i < count; i += 4) store(out + i, lanes);
#else
    for (int i = 0; i < (count + 3) / 4 * 4; ++i) out[i] = pixel;
#endif
}

// count words from source to out, which the display reads next and this
// frame does not: streamed past the caches where the machine can. On a
// 1920x1080 Xvfb that took the show's CPU at 5x from 7.9-9.2% of a core to
// 5.3%, and at 4:3 from 9.4-9.7% to 7.9% (bench/desktop_cpu.sh).
// A run shorter than a cache line goes through the caches, copied in lanes:
// a string move's start-up costs about as much as such a run. A changed
// tile's run, at 3x and more, is streamed too: with tiles of 16 pixels, on a
// 1920x1080 Xvfb that took the show's CPU in the window from 3.1-3.2% to
// 2.7-3.0% of a core, and at 5x from 3.9-4.3% to 3.7-3.9%.
inline void put_row(uint32_t* out, const uint32_t* source, int count) {
    int x = 0;
#if defined(__SSE2__)
    if (count < 16) {
        for (; x + 4 <= count; x += 4) store(out + x, load(source + x));
        for (; x < count; ++x) out[x] = source[x];
        return;
    }
    for (; x < count && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) out[x] = source[x];
    for (; x + 4 <= count; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), load(source + x));
#endif
    std::memcpy(out + x, source + x, static_cast<size_t>(count - x) * sizeof(uint32_t));
}

inline void puts_done() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// One source row at kx output pixels a pixel, count pixels long, into out,
// which has room for three words past them: each pixel's run overreaches
// into the next pixel's, which then overwrites it.
void widen_row(const uint32_t* source, int count, int kx, uint32_t* out) {
    for (int x = 0; x < count; ++x) fill_run(out + static_cast<ptrdiff_t>(x) * kx, source[x], kx);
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

namespace {

// The runs of set bits in a row's mask of changed tiles, as source columns [from, to).
template <typename Run>
void for_each_run(uint64_t mask, int width, Run run) {
    while (mask != 0) {
        const int first = std::countr_zero(mask);
        const int count = std::countr_one(mask >> first);
        run(first * KeptPicture::tile_width, std::min((first + count) * KeptPicture::tile_width, width));
        mask = first + count >= 64 ? 0 : mask & ~((uint64_t{1} << (first + count)) - 1);
    }
}

// For each source boundary s (0 to source_size), the first output pixel whose
// taps reach s or past it, and the first whose taps lie wholly at s or past
// it. Both taps only grow along the output, and the second is never before
// the first.
void reaches(const std::vector<LinearTap>& taps, int source_size, std::vector<int>& from, std::vector<int>& to) {
    const int out_size = static_cast<int>(taps.size());
    from.assign(static_cast<size_t>(source_size) + 1, out_size);
    to.assign(static_cast<size_t>(source_size) + 1, out_size);
    for (int i = 0, f = 0, t = 0; i < out_size; ++i) {
        const LinearTap& tap = taps[static_cast<size_t>(i)];
        for (; f <= tap.second; ++f) from[static_cast<size_t>(f)] = i;
        for (; t <= tap.first; ++t) to[static_cast<size_t>(t)] = i;
    }
}

}  // namespace

void PictureScaler::draw(const uint32_t* picture, int width, int height, uint32_t* target, int target_pitch,
                         const Placement& placement, const KeptPicture* changes) {
    drawn_.clear();
    if (width <= 0 || height <= 0 || placement.w <= 0 || placement.h <= 0) return;
    // Changes taken of another size say nothing of this picture; changes
    // nearly everywhere are drawn faster as the whole picture.
    if (changes != nullptr && (changes->width() != width || changes->height() != height ||
                               width > KeptPicture::widest || changes->changed_tiles() * 4 >= changes->tiles() * 3)) {
        changes = nullptr;
    }
    uint32_t* origin = target + static_cast<ptrdiff_t>(placement.y) * target_pitch + placement.x;
    const bool filtered = needs_filter(placement, width, height);
    if (filtered) {
        draw_filtered(picture, width, height, origin, target_pitch, placement, changes);
    } else {
        draw_widened(picture, width, height, origin, target_pitch, placement, changes);
    }
    puts_done();
    if (changes == nullptr) {
        drawn_.assign(1, {0, 0, placement.w, placement.h});
    } else {
        note_changed(width, height, placement, filtered, *changes);
    }
    for (PictureRect& rect : drawn_) {
        rect.x += placement.x;
        rect.y += placement.y;
    }
}

void PictureScaler::note_changed(int width, int height, const Placement& placement, bool filtered,
                                 const KeptPicture& changes) {
    for (int top = 0; top < height; top += band_rows) {
        const int bottom = std::min(top + band_rows, height);
        // A filtered output row blends a row of the band with one beside it.
        uint64_t mask = 0;
        for (int y = filtered ? std::max(top - 1, 0) : top; y < (filtered ? std::min(bottom + 1, height) : bottom); ++y) {
            mask |= changes.row(y);
        }
        mask |= (mask << 1) & (mask >> 1);
        if (mask == 0) continue;
        const int out_top = filtered ? row_reach_from_[static_cast<size_t>(top)] : top * placement.prescale_y;
        const int out_bottom = filtered ? row_reach_to_[static_cast<size_t>(bottom)] : bottom * placement.prescale_y;
        for_each_run(mask, width, [&](int from, int to) {
            const int out_from = filtered ? reach_from_[static_cast<size_t>(from)] : from * placement.prescale_x;
            const int out_to = filtered ? reach_to_[static_cast<size_t>(to)] : to * placement.prescale_x;
            if (out_from < out_to && out_top < out_bottom) {
                drawn_.push_back({out_from, out_top, out_to - out_from, out_bottom - out_top});
            }
        });
    }
}

// Each source row is widened once, then put down prescale_y times.
void PictureScaler::draw_widened(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                                 const Placement& placement, const KeptPicture* changes) {
    const int kx = placement.prescale_x;
    const int ky = placement.prescale_y;
    widened_.resize(static_cast<size_t>(placement.w) + 3);
    for (int y = 0; y < height; ++y) {
        uint32_t* first = origin + static_cast<ptrdiff_t>(y) * ky * target_pitch;
        const auto draw_columns = [&](int from, int to) {
            const int out = from * kx;
            const int count = (to - from) * kx;
            widen_row(picture + static_cast<ptrdiff_t>(y) * width + from, to - from, kx, widened_.data() + out);
            for (int copy = 0; copy < ky; ++copy) {
                put_row(first + static_cast<ptrdiff_t>(copy) * target_pitch + out, widened_.data() + out, count);
            }
        };
        if (changes == nullptr) {
            draw_columns(0, width);
        } else {
            for_each_run(changes->row(y), width, draw_columns);
        }
    }
}

void PictureScaler::build_taps(int width, int height, const Placement& placement) {
    const bool built = built_.w == placement.w && built_.h == placement.h &&
                       built_.prescale_x == placement.prescale_x && built_.prescale_y == placement.prescale_y &&
                       built_width_ == width && built_height_ == height;
    if (built) return;
    built_ = placement;
    built_width_ = width;
    built_height_ = height;
    columns_ = linear_taps(width, placement.prescale_x, placement.w);
    rows_ = linear_taps(height, placement.prescale_y, placement.h);
    column_spans_.clear();
    span_of_column_.assign(static_cast<size_t>(placement.w), 0);
    for (int x = 0; x < placement.w;) {
        const LinearTap& tap = columns_[static_cast<size_t>(x)];
        int count = 1;
        if (tap.weight == 0) {
            while (x + count < placement.w && columns_[static_cast<size_t>(x + count)].weight == 0 &&
                   columns_[static_cast<size_t>(x + count)].first == tap.first) {
                ++count;
            }
        }
        std::fill_n(span_of_column_.begin() + x, count, static_cast<int>(column_spans_.size()));
        column_spans_.push_back({x, count, tap});
        x += count;
    }
    reaches(columns_, width, reach_from_, reach_to_);
    reaches(rows_, height, row_reach_from_, row_reach_to_);
    // Room for the last run's whole fours.
    for (auto& row : filtered_) row.assign(static_cast<size_t>(placement.w) + 3, 0);
    filtered_index_[0] = filtered_index_[1] = -1;
}

void PictureScaler::draw_filtered(const uint32_t* picture, int width, int height, uint32_t* origin, int target_pitch,
                                  const Placement& placement, const KeptPicture* changes) {
    build_taps(width, height, placement);
    filtered_index_[0] = filtered_index_[1] = -1;
    for (int y = 0; y < placement.h; ++y) {
        const LinearTap& tap = rows_[static_cast<size_t>(y)];
        uint32_t* out = origin + static_cast<ptrdiff_t>(y) * target_pitch;
        const auto draw_columns = [&](int from, int to) {
            const uint32_t* upper = filtered_row(picture, width, tap.first, tap.second, changes);
            if (tap.weight == 0) {
                put_row(out + from, upper + from, to - from);
                return;
            }
            const uint32_t* lower = filtered_row(picture, width, tap.second, tap.first, changes);
            int x = from;
#if defined(__SSE2__) || defined(__wasm_simd128__)
            const Lanes keep = colour_factors(static_cast<uint16_t>(256 - tap.weight));
            const Lanes weight = colour_factors(static_cast<uint16_t>(tap.weight));
            for (; x + 4 <= to; x += 4) store(out + x, blend(load(upper + x), load(lower + x), keep, weight));
#endif
            for (; x < to; ++x) out[x] = mix(upper[x], lower[x], tap.weight);
        };
        if (changes == nullptr) {
            draw_columns(0, placement.w);
            continue;
        }
        // Both source rows' changes, each run widened to the output columns its taps reach.
        const uint64_t first_row = changes->row(tap.first);
        const uint64_t mask = tap.weight == 0 ? first_row : first_row | changes->row(tap.second);
        if (mask == 0) continue;
        int pending_from = 0;
        int pending_to = 0;
        for_each_run(mask, width, [&](int from, int to) {
            const int out_from = reach_from_[static_cast<size_t>(from)];
            const int out_to = reach_to_[static_cast<size_t>(to)];
            if (out_from >= out_to) return;
            // Runs whose reaches touch are drawn as one.
            if (pending_to > pending_from && out_from <= pending_to) {
                pending_to = std::max(pending_to, out_to);
                return;
            }
            if (pending_to > pending_from) draw_columns(pending_from, pending_to);
            pending_from = out_from;
            pending_to = out_to;
        });
        if (pending_to > pending_from) draw_columns(pending_from, pending_to);
    }
}

// Source row `row` filtered across, in whichever buffer does not hold row
// `keep`: all of it, or given changes, where the output rows that blend it
// in can have changed, which are those its own and its neighbours' changed
// tiles reach.
const uint32_t* PictureScaler::filtered_row(const uint32_t* picture, int width, int row, int keep,
                                            const KeptPicture* changes) {
    for (int i = 0; i < 2; ++i) {
        if (filtered_index_[i] == row) return filtered_[i].data();
    }
    const int slot = filtered_index_[0] == keep ? 1 : 0;
    const uint32_t* source = picture + static_cast<ptrdiff_t>(row) * width;
    uint32_t* out = filtered_[slot].data();
    if (changes == nullptr) {
        filter_columns(source, out, 0, built_.w);
    } else {
        uint64_t mask = changes->row(row);
        if (row > 0) mask |= changes->row(row - 1);
        if (row + 1 < built_height_) mask |= changes->row(row + 1);
        for_each_run(mask, width, [&](int from, int to) {
            filter_columns(source, out, reach_from_[static_cast<size_t>(from)], reach_to_[static_cast<size_t>(to)]);
        });
    }
    filtered_index_[slot] = row;
    return out;
}

// Output columns [from, to) of a source row. Most output pixels copy a source
// pixel, a run of them for each; the blends between runs go one at a time. A
// run overwrites no earlier pixel, so every span written after it corrects
// its overreach.
void PictureScaler::filter_columns(const uint32_t* source, uint32_t* out, int from, int to) {
    if (from >= to) return;
    for (size_t s = static_cast<size_t>(span_of_column_[static_cast<size_t>(from)]);
         s < column_spans_.size() && column_spans_[s].start < to; ++s) {
        const ColumnSpan& span = column_spans_[s];
        const uint32_t a = source[span.tap.first];
        if (span.tap.weight == 0) {
            fill_run(out + span.start, a, span.count);
        } else {
            out[span.start] = mix(a, source[span.tap.second], span.tap.weight);
        }
    }
}

}  // namespace tavir
