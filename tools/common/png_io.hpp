// PNG reading and writing for the tools (render, pack, tests), on libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavir::png {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels;  // rows top down, no gap
};

// Writes 8-bit grey (channels 1) or RGB (channels 3). On failure returns false
// and sets error to one line naming the cause.
bool write(const std::string& path, const Image& image, std::string& error);

// Reads any PNG as it is stored, expanded to 8 bits a channel (palette to RGB,
// grey+alpha to RGBA). On failure returns false and sets error.
bool read(const std::string& path, Image& image, std::string& error);

}  // namespace tavir::png
