/*
 * Writes images as PNG through the core's encoder and reads PNG files back through libpng into
 * gapless 8-bit rows. A read refuses directories and special files, lets decode_header set the
 * conversions and fill a Layout, puts that to the caller's check and the size limit, and only then
 * allocates pixels for decode_rows. Both decode steps share one libpng state, so the header must
 * come first. An error inside either jumps back to that step's own setjmp, with its cause left in
 * the Failure that read owns.
 */
#include "png_io.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "output_file.hpp"
#include "core/raster/png_encode.hpp"

namespace tavir::png {
namespace {

// 268,435,456 bytes: an 8192 x 8192 RGBA image takes exactly that and still passes.
constexpr size_t max_decoded_bytes = size_t{256} << 20;

// libpng reports an error by jumping back to the setjmp of the function that
// called it. Each such function below holds only trivially destructible
// locals, so the jump skips no destructor; what the error was is left here.
struct Failure {
    char message[128];
    int system_error;  // errno when libpng gave up, for a failed read or write
};

// libpng would print its own lines; the callers report one line of their own.
[[noreturn]] void record_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    // Saved before anything else here can change errno.
    failure->system_error = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    // libpng must not get control back from its error handler, so this jumps to the setjmp last
    // set on png.
    png_longjmp(png, 1);
}

void quiet_warning(png_structp, png_const_charp) {}

// Damaged data leaves errno at the 0 that read set, so libpng's own message is used; a failed disk
// read gives the system's reason.
std::string cause(const Failure& failure) {
    if (failure.system_error != 0) return std::strerror(failure.system_error);
    return failure.message;
}

struct Layout {
    Header header;
    size_t stride;
    int passes;
};

bool decode_header(png_structp png, png_infop info, std::FILE* file, Layout& layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    // Grey with alpha comes out as RGBA, so every image is 1, 3 or 4 channels.
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Must come before the update below; gives 7 passes for an interlaced image, else 1.
    layout.passes = png_set_interlace_handling(png);
    // From here the getters describe the converted rows: an opaque palette image 100 pixels wide
    // has a stride of 300.
    png_read_update_info(png, info);
    layout.header.width = static_cast<int>(png_get_image_width(png, info));
    layout.header.height = static_cast<int>(png_get_image_height(png, info));
    layout.header.channels = png_get_channels(png, info);
    layout.stride = png_get_rowbytes(png, info);
    return true;
}

bool decode_rows(png_structp png, const Layout& layout, uint8_t* pixels) {
    // A fresh jump point, since decode_header has returned and its own is no longer valid.
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (int y = 0; y < layout.header.height; ++y) {
            // Each pass adds its pixels to the same rows, so the buffer must be kept between
            // passes.
            png_read_row(png, pixels + static_cast<size_t>(y) * layout.stride, nullptr);
        }
    }
    // Reads on to the end of the file's chunks, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool write(const std::string& path, const Image& image, std::string& error) {
    if (image.channels != 1 && image.channels != 3) {
        error = path + ": only grey and RGB images are written";
        return false;
    }
    const std::vector<uint8_t> bytes = encode(image.width, image.height, image.channels, image.pixels);
    return files::write_file(path, bytes.data(), bytes.size(), error);
}

bool read(const std::string& path, Image& image, std::string& error, const HeaderCheck& check) {
    // The error code keeps status from throwing; a missing file passes both tests and fopen
    // reports why.
    std::error_code status_error;
    const auto status = std::filesystem::status(path, status_error);
    if (std::filesystem::is_directory(status)) {
        error = "cannot read " + path + ": is a directory";
        return false;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // Declared before read_struct, so it outlives the libpng state that points to it.
    Failure failure{};
    ReadStruct read_struct;
    read_struct.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, record_error, quiet_warning);
    read_struct.info = read_struct.png ? png_create_info_struct(read_struct.png) : nullptr;
    if (!read_struct.info) {
        error = "cannot read " + path + ": out of memory";
        return false;
    }
    // Clears any older errno, which cause would otherwise report as the reason.
    errno = 0;
    Layout layout{};
    if (!decode_header(read_struct.png, read_struct.info, file.get(), layout)) {
        error = path + ": not a readable PNG (" + cause(failure) + ")";
        return false;
    }
    if (check) {
        if (std::string refused = check(layout.header); !refused.empty()) {
            error = std::move(refused);
            return false;
        }
    }
    const size_t bytes = layout.stride * static_cast<size_t>(layout.header.height);
    if (bytes > max_decoded_bytes) {
        error = path + ": " + std::to_string(layout.header.width) + "x" + std::to_string(layout.header.height) +
                " pixels, too large to decode";
        return false;
    }
    // Refusals before this point leave the caller's image untouched.
    image.pixels.assign(bytes, 0);
    if (!decode_rows(read_struct.png, layout, image.pixels.data())) {
        image.pixels.clear();
        error = path + ": not a readable PNG (" + cause(failure) + ")";
        return false;
    }
    image.width = layout.header.width;
    image.height = layout.header.height;
    image.channels = layout.header.channels;
    return true;
}

}  // namespace tavir::png
