// PNG files of the show's pictures, written without a library: the same
// bytes on every system the show runs on, the desktop's, Windows' and the
// page's, and in the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavir::png {

// A PNG of 8-bit grey (channels 1) or RGB (channels 3) pixels, rows top down
// without a gap. Its image data is stored, not compressed: a 320x200 frame
// is 192 KB, written in well under a frame's time.
std::vector<uint8_t> encode(int width, int height, int channels, std::span<const uint8_t> pixels);

// 0x00RRGGBB words as packed red, green, blue.
std::vector<uint8_t> rgb_bytes(std::span<const uint32_t> words);

}  // namespace tavir::png
