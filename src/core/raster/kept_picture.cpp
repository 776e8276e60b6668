/*
 * Finds which eight-pixel tiles of a picture changed by comparing each new picture with a stored
 * copy, which takes over the new pixels along the way. The result is one 64-bit mask a row, with a
 * count and a flag kept in step with the masks. Changes from several takes add up until settle
 * clears them, so a display may skip a picture without losing its changes.
 */
#include "kept_picture.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavir {

namespace {

// Whether the tile_width words at now differ from those at before, which
// then take them: compared and copied in two vector steps.
inline bool changed_tile(const uint32_t* now, uint32_t* before) {
#if defined(__SSE2__)
    static_assert(KeptPicture::tile_width == 8, "a tile is two vectors");
    const auto* n = reinterpret_cast<const __m128i*>(now);
    auto* b = reinterpret_cast<__m128i*>(before);
    const __m128i n0 = _mm_loadu_si128(n);
    const __m128i n1 = _mm_loadu_si128(n + 1);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(n0, _mm_loadu_si128(b)), _mm_cmpeq_epi32(n1, _mm_loadu_si128(b + 1)));
    // The byte mask has 16 bits, so 0xFFFF means all eight words matched; one differing word
    // clears four of them.
    if (_mm_movemask_epi8(same) == 0xFFFF) return false;
    _mm_storeu_si128(b, n0);
    _mm_storeu_si128(b + 1, n1);
    return true;
#else
    if (std::equal(now, now + KeptPicture::tile_width, before)) return false;
    std::copy_n(now, KeptPicture::tile_width, before);
    return true;
#endif
}

}  // namespace

void KeptPicture::start(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    kept_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    changed_everywhere();
}

void KeptPicture::changed_everywhere() {
    const int across = (width_ + tile_width - 1) / tile_width;
    // Bit i stands for tile i: 20 pixels make 3 tiles and the mask 0b111. Shifting a 64-bit one by
    // 64 is undefined, so 64 tiles or more take all ones directly.
    rows_.assign(static_cast<size_t>(height_), across >= 64 ? ~uint64_t{0} : (uint64_t{1} << across) - 1);
    any_ = width_ > 0 && height_ > 0;
    changed_tiles_ = tiles();
}

int KeptPicture::tiles() const { return (width_ + tile_width - 1) / tile_width * height_; }

bool KeptPicture::take(const uint32_t* picture, int width, int height) {
    if (width != width_ || height != height_ || kept_.empty() || width > widest) {
        start(width, height);
        std::copy_n(picture, kept_.size(), kept_.begin());
        return any_;
    }
    const int tiles = (width + tile_width - 1) / tile_width;
    bool differed = false;
    for (int y = 0; y < height; ++y) {
        const uint32_t* now = picture + static_cast<ptrdiff_t>(y) * width;
        uint32_t* before = kept_.data() + static_cast<ptrdiff_t>(y) * width;
        uint64_t changed = 0;
        const int whole_tiles = width / tile_width;
        for (int tile = 0; tile < whole_tiles; ++tile) {
            if (changed_tile(now + tile * tile_width, before + tile * tile_width)) changed |= uint64_t{1} << tile;
        }
        // A 20-pixel row has two whole tiles and 4 pixels left from x = 16; comparing eight there
        // would run into the next row, or past the end on the last.
        if (whole_tiles < tiles) {
            const int x = whole_tiles * tile_width;
            const size_t bytes = static_cast<size_t>(width - x) * sizeof(uint32_t);
            if (std::memcmp(now + x, before + x, bytes) != 0) {
                std::memcpy(before + x, now + x, bytes);
                changed |= uint64_t{1} << whole_tiles;
            }
        }
        uint64_t& row = rows_[static_cast<size_t>(y)];
        // Counts only tiles not yet marked: with row 0b011 and changed 0b110 the count grows by
        // one.
        changed_tiles_ += std::popcount(changed & ~row);
        row |= changed;
        differed = differed || changed != 0;
    }
    any_ = any_ || differed;
    return differed;
}

void KeptPicture::settle() {
    std::fill(rows_.begin(), rows_.end(), 0);
    any_ = false;
    changed_tiles_ = 0;
}

void KeptPicture::forget() {
    kept_.clear();
    rows_.clear();
    width_ = height_ = 0;
    any_ = false;
    changed_tiles_ = 0;
}

}  // namespace tavir
