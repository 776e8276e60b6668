#include "raster/kept_picture.hpp"

#include <algorithm>
#include <cstring>

namespace tavir {

void KeptPicture::start(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    kept_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    changed_everywhere();
}

void KeptPicture::changed_everywhere() {
    const int tiles = (width_ + tile_width - 1) / tile_width;
    rows_.assign(static_cast<size_t>(height_), tiles >= 64 ? ~uint64_t{0} : (uint64_t{1} << tiles) - 1);
    any_ = width_ > 0 && height_ > 0;
    everywhere_ = any_;
}

bool KeptPicture::take(const uint32_t* picture, int width, int height) {
    if (width != width_ || height != height_ || kept_.empty() || width > widest) {
        start(width, height);
        std::copy_n(picture, kept_.size(), kept_.begin());
        return any_;
    }
    const int tiles = (width + tile_width - 1) / tile_width;
    const uint64_t every_tile = tiles >= 64 ? ~uint64_t{0} : (uint64_t{1} << tiles) - 1;
    bool differed = false;
    everywhere_ = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* now = picture + static_cast<ptrdiff_t>(y) * width;
        uint32_t* before = kept_.data() + static_cast<ptrdiff_t>(y) * width;
        uint64_t changed = 0;
        for (int tile = 0; tile < tiles; ++tile) {
            const int x = tile * tile_width;
            const size_t bytes = static_cast<size_t>(std::min(tile_width, width - x)) * sizeof(uint32_t);
            if (std::memcmp(now + x, before + x, bytes) != 0) {
                std::memcpy(before + x, now + x, bytes);
                changed |= uint64_t{1} << tile;
            }
        }
        uint64_t& row = rows_[static_cast<size_t>(y)];
        row |= changed;
        differed = differed || changed != 0;
        everywhere_ = everywhere_ && row == every_tile;
    }
    any_ = any_ || differed;
    return differed;
}

void KeptPicture::settle() {
    std::fill(rows_.begin(), rows_.end(), 0);
    any_ = everywhere_ = false;
}

void KeptPicture::forget() {
    kept_.clear();
    rows_.clear();
    width_ = height_ = 0;
    any_ = everywhere_ = false;
}

}  // namespace tavir
