#include "scrollers.hpp"

#include <algorithm>
#include <cstring>

#include "core/assets/assets.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/font.hpp"

namespace tavir {
namespace {
constexpr int line_buffer_size = 900;
constexpr int credits_walk_end = credits_length - 2;  // the final CR LF starts no line
constexpr int64_t line_spacing = 20;
constexpr int64_t cell_height = 13;

// The 67 lines below the picture centred on row y.
void draw_credits_lines(Frame& frame, int32_t y) {
    const char* text = credits_text.data();
    char line_buffer[line_buffer_size];
    // 64-bit so that no y makes the row overflow; rows off the frame are never drawn.
    int64_t row = static_cast<int64_t>(y) + 90;
    int offset = 0;
    while (offset < credits_walk_end && text[offset] != '\0' && row < frame_height) {
        const char* line = text + offset;
        int length = 0;
        while (offset + length < credits_length && line[length] != '\r' && line[length] != '\0') ++length;
        // A flat line outside rows 0..199 draws nothing, so it is not laid out at all.
        if (row + cell_height > 0) {
            const int kept = std::min(length, line_buffer_size - 1);
            std::memcpy(line_buffer, line, static_cast<size_t>(kept));
            line_buffer[kept] = '\0';
            draw_wave_text(frame, line_buffer, 16, static_cast<int32_t>(row), 0.0f, 0.0f);
        }
        offset += length + 2;
        row += line_spacing;
    }
}

}  // namespace

void draw_credits_scroller(Frame& frame, const TitlePicture& title_picture, int32_t y) {
    draw_scaled_image(frame, title_picture.data(), 160, y, title_width, title_height, title_width, title_height);
    draw_credits_lines(frame, y);
}

void fill_credits_scroller(Frame& frame, const TitlePicture& title_picture, int32_t y) {
    fill_scaled_image(frame, title_picture.data(), 160, y, title_width, title_height, title_width, title_height);
    draw_credits_lines(frame, y);
}

}  // namespace tavir
