// PNG reading (on libpng) and writing (the core's encoder) for the tools:
// render, pack, tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavir::png {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels;  // rows top down, no gap
};

// What a PNG will decode to, as its header says.
struct Header {
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Writes 8-bit grey (channels 1) or RGB (channels 3), whole or not at all (a
// temporary renamed onto path). On failure returns false and sets error to one
// line naming the path and the cause, the system's reason for a failed write.
bool write(const std::string& path, const Image& image, std::string& error);

// Answers an image's header before any pixel is decoded: empty to go on, else
// the error the read stops with.
using HeaderCheck = std::function<std::string(const Header&)>;

// Reads any PNG as it is stored, expanded to 8 bits a channel (palette to RGB,
// grey+alpha to RGBA). A header whose image would take more than 256 MB is
// refused before decoding, as is one check refuses. On failure returns false
// and sets error.
bool read(const std::string& path, Image& image, std::string& error, const HeaderCheck& check = nullptr);

}  // namespace tavir::png
