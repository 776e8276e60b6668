// A texture whose every texel tells where it came from.
#pragma once

#include <cstdint>
#include <memory>

#include "core/raster/frame.hpp"

namespace tavir::testing {

// Row and column in different bytes, a constant low byte and a top byte unlike
// the frame's, so a swapped axis, a wrong byte order or a written top byte shows.
inline uint32_t fixture_texel(int row, int col) {
    return 0xC3000000u | (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(col) << 8) | 0x5Au;
}

inline std::unique_ptr<Texture64> fixture_texture() {
    auto texture = std::make_unique<Texture64>();
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) texture->texels[row * 64 + col] = fixture_texel(row, col);
    return texture;
}

}  // namespace tavir::testing
