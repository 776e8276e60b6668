// tavir-render assets --out-dir DIR: every built-in asset in its stored form.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

#include "assets/assets.hpp"
#include "commands.hpp"
#include "png_io.hpp"

namespace tavir::render {
namespace {

struct ImageExport {
    const char* file;
    std::span<const uint8_t> data;
    int width;
    int height;
    int channels;
};

struct TextExport {
    const char* file;
    std::span<const char> data;  // with its NUL, which the file leaves out
};

bool write_image(const std::string& dir, const ImageExport& image, std::string& error) {
    png::Image out;
    out.width = image.width;
    out.height = image.height;
    out.channels = image.channels;
    out.pixels.assign(image.data.begin(), image.data.end());
    return png::write(dir + "/" + image.file, out, error);
}

bool write_text(const std::string& dir, const TextExport& text, std::string& error) {
    const std::string path = dir + "/" + text.file;
    std::ofstream out(path, std::ios::binary);
    out.write(text.data.data(), static_cast<std::streamsize>(text.data.size() - 1));
    if (!out.flush()) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int assets_command(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[0], "--out-dir") != 0) return usage();
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const ImageExport images[] = {
        {"ball_sprite.png", ball_sprite, ball_size, ball_size, 3},
        {"reflection_sprite.png", reflection_sprite, ball_size, ball_size, 3},
        {"floor_gradient.png", floor_gradient, 1, 200, 3},
        {"group_logo.png", group_logo, logo_width, logo_height, 3},
        {"title_picture.png", title_picture_rgb, 249, 160, 3},
        {"texture_a.png", texture_a_rgb, 64, 64, 3},
        {"texture_b.png", texture_b_rgb, 64, 64, 3},
        {"font_strip.png", font_strip, font_strip_width, font_strip_height, 1},
        {"dot_mask.png", dot_mask, dot_mask_size, dot_mask_size, 1},
    };
    const TextExport texts[] = {
        {"greetings_text.txt", greetings_text},
        {"credits_text.txt", credits_text},
    };
    std::string error;
    for (const ImageExport& image : images) {
        if (!write_image(dir, image, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    for (const TextExport& text : texts) {
        if (!write_text(dir, text, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace tavir::render
