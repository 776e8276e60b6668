// Frames of the show rendered offline and written as raw memory or PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster/frame.hpp"

namespace tavir::render {

enum class FrameFormat { png, raw };

// The frame's memory exactly: 256000 bytes, blue, green, red, fourth byte per
// pixel, rows top down.
std::vector<uint8_t> frame_raw_bytes(const Frame& frame);

// 320x200 packed red, green, blue, rows top down.
std::vector<uint8_t> frame_rgb_bytes(const Frame& frame);

// Whole or not at all (a temporary renamed onto path). On failure returns
// false and sets error to one line naming the path and cause.
bool write_frame(const Frame& frame, FrameFormat format, const std::string& path, std::string& error);

}  // namespace tavir::render
