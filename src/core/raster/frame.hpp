// Frame and texture types shared by every drawing routine.
#pragma once

#include <array>
#include <cstdint>

namespace tavir {

constexpr int frame_width = 320;
constexpr int frame_height = 200;
constexpr int frame_pixels = frame_width * frame_height;

// 320x200 pixel words 0x00RRGGBB, rows top down; in memory each pixel is
// blue, green, red, fourth byte. The fourth byte is never shown.
struct Frame {
    std::array<uint32_t, frame_pixels> pixels;

    uint32_t& at(int x, int y) { return pixels[y * frame_width + x]; }
    uint32_t at(int x, int y) const { return pixels[y * frame_width + x]; }
};

constexpr int texture_size = 64;

// 64x64 pixel words; texel (row, column) is word row * 64 + column.
struct Texture64 {
    std::array<uint32_t, texture_size * texture_size> texels;
};

constexpr int title_width = 249;
constexpr int title_height = 160;

// The unpacked title picture: 249x160 pixel words, its background 0x0000FF00.
using TitlePicture = std::array<uint32_t, title_width * title_height>;

}  // namespace tavir
