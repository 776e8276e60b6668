// tavir-render assets --out-dir DIR: every built-in asset in its stored form.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "core/assets/assets.hpp"
#include "commands.hpp"
#include "options.hpp"
#include "output_file.hpp"
#include "png_io.hpp"

namespace tavir::render {
namespace {

// Writes the built-in pictures as PNG files and the built-in texts as plain files into one
// directory, which is created if need be. The command pairs each constant array with a file name
// and, for a picture, its dimensions, then hands each row to the writer for its kind. The rows
// only view the constants. The first failure ends the command with its message, and files written
// before it stay in the directory.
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
    // The length comes from the span, not from the dimensions, so each table row must agree with
    // its array: 64 x 64 x 3 needs 12288 bytes.
    out.pixels.assign(image.data.begin(), image.data.end());
    return png::write(dir + "/" + image.file, out, error);
}

bool write_text(const std::string& dir, const TextExport& text, std::string& error) {
    // An array of 6 chars gives a file of 5 bytes. The span must not be empty, or the subtraction
    // would wrap to a huge size.
    return files::write_file(dir + "/" + text.file, text.data.data(), text.data.size() - 1, error);
}

}  // namespace

int assets_command(int argc, char** argv) {
    std::optional<std::string> out_dir;
    const OptionSlot slot{"--out-dir", &out_dir};
    if (std::string fault = read_options(argc, argv, {slot}); !fault.empty()) return usage(fault);
    if (std::string fault = missing_option({slot}); !fault.empty()) return usage(fault);
    const std::string dir = *out_dir;
    std::error_code ec;
    // Given an error_code, this reports failure through ec instead of throwing; a directory that
    // already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir + ": " + ec.message());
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
        if (!write_image(dir, image, error)) return fail(error);
    }
    for (const TextExport& text : texts) {
        if (!write_text(dir, text, error)) return fail(error);
    }
    return 0;
}

}  // namespace tavir::render
