/*
 * Builds the whole output in memory, then hands it to a writer that fills the caller's error
 * string if it fails.
 */
#include "frame_io.hpp"

#include "output_file.hpp"
#include "png_io.hpp"
#include "core/raster/png_encode.hpp"

namespace tavir::render {

std::vector<uint8_t> frame_raw_bytes(const Frame& frame) {
    std::vector<uint8_t> bytes;
    bytes.reserve(frame_pixels * 4);
    // Shifting puts the low byte first whatever the host's byte order: 0x00112233 becomes 33 22 11
    // 00.
    for (uint32_t word : frame.pixels) {
        bytes.push_back(static_cast<uint8_t>(word));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word >> 16));
        bytes.push_back(static_cast<uint8_t>(word >> 24));
    }
    return bytes;
}

std::vector<uint8_t> frame_rgb_bytes(const Frame& frame) { return png::rgb_bytes(frame.pixels); }

bool write_frame(const Frame& frame, FrameFormat format, const std::string& path, std::string& error) {
    if (format == FrameFormat::raw) {
        const std::vector<uint8_t> bytes = frame_raw_bytes(frame);
        return files::write_file(path, bytes.data(), bytes.size(), error);
    }
    png::Image image;
    image.width = frame_width;
    image.height = frame_height;
    // Must match frame_rgb_bytes, which packs three bytes a pixel: 320 x 200 x 3 = 192000.
    image.channels = 3;
    image.pixels = frame_rgb_bytes(frame);
    return png::write(path, image, error);
}

}  // namespace tavir::render
