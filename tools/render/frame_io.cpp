#include "frame_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png_io.hpp"

namespace tavir::render {

std::vector<uint8_t> frame_raw_bytes(const Frame& frame) {
    std::vector<uint8_t> bytes;
    bytes.reserve(frame_pixels * 4);
    for (uint32_t word : frame.pixels) {
        bytes.push_back(static_cast<uint8_t>(word));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word >> 16));
        bytes.push_back(static_cast<uint8_t>(word >> 24));
    }
    return bytes;
}

std::vector<uint8_t> frame_rgb_bytes(const Frame& frame) {
    std::vector<uint8_t> bytes;
    bytes.reserve(frame_pixels * 3);
    for (uint32_t word : frame.pixels) {
        bytes.push_back(static_cast<uint8_t>(word >> 16));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word));
    }
    return bytes;
}

namespace {

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int write_errno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : write_errno);
        return false;
    }
    return true;
}

}  // namespace

bool write_frame(const Frame& frame, FrameFormat format, const std::string& path, std::string& error) {
    if (format == FrameFormat::raw) return write_bytes(path, frame_raw_bytes(frame), error);
    png::Image image;
    image.width = frame_width;
    image.height = frame_height;
    image.channels = 3;
    image.pixels = frame_rgb_bytes(frame);
    return png::write(path, image, error);
}

}  // namespace tavir::render
