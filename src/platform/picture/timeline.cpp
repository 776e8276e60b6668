#include "timeline.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "core/assets/assets.hpp"
#include "core/raster/font.hpp"

namespace tavir {
namespace {

// In font pixels: the band's height, the margins, the two rows (scene names
// above, the bar with the times either side below) and the pen advance.
constexpr int band_units = 34;
constexpr int margin = 4;
constexpr int names_y = 3;
constexpr int bar_row_y = 19;
constexpr int advance = glyph_cell_width + 1;
constexpr int time_chars = 4;

constexpr uint32_t opaque = 0xFF000000;
constexpr uint32_t track_colour = opaque | 0x585858;
constexpr uint32_t played_colour = opaque | 0xE8E8E8;
constexpr uint32_t mark_colour = opaque | 0xA8A8A8;
constexpr uint32_t played_mark_colour = opaque | 0x606060;
constexpr uint32_t head_colour = opaque | 0xFFFFFF;
constexpr uint32_t current_name_back = opaque | 0x101010;

// The band's pixels, clipped to it; x and y count from its top-left.
struct BandPixels {
    uint32_t* origin;
    int pitch;
    const TimelineBand& band;

    void fill(int x, int y, int w, int h, uint32_t word) const {
        const int x0 = std::max(x, 0), x1 = std::min(x + w, band.w);
        const int y0 = std::max(y, 0), y1 = std::min(y + h, band.h);
        if (x0 >= x1) return;
        for (int row = y0; row < y1; ++row) {
            uint32_t* line = origin + static_cast<ptrdiff_t>(band.y + row) * pitch + band.x;
            std::fill(line + x0, line + x1, word);
        }
    }
};

int text_width(const std::string& text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * advance - (advance - glyph_cell_width)) * scale;
}

// The show's own font, each font pixel a scale x scale block; ink v of 15
// becomes peak, the rest in proportion.
void draw_text(const BandPixels& pixels, int x, int y, const std::string& text, uint32_t peak) {
    const int s = pixels.band.scale;
    for (char c : text) {
        const int glyph = glyph_index(c);
        if (glyph >= 0) {
            for (int r = 0; r < glyph_cell_height; ++r) {
                for (int j = 0; j < glyph_cell_width; ++j) {
                    const uint32_t ink = font_strip[r * font_strip_width + glyph * glyph_cell_width + j];
                    if (ink == 0) continue;
                    const uint32_t grey = peak * ink / 15;
                    pixels.fill(x + j * s, y + r * s, s, s, opaque | grey << 16 | grey << 8 | grey);
                }
            }
        }
        x += advance * s;
    }
}

// Whole seconds of show time as m:ss.
std::string clock_text(int64_t tick) {
    const int64_t seconds = tick * static_cast<int64_t>(counts_per_tick) / static_cast<int64_t>(counter_rate);
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void draw_state_sign(const BandPixels& pixels, bool paused) {
    const int s = pixels.band.scale;
    const int x = margin * s, y = (names_y + 2) * s, h = 9 * s;
    if (paused) {
        pixels.fill(x, y, 3 * s, h, head_colour);
        pixels.fill(x + 5 * s, y, 3 * s, h, head_colour);
        return;
    }
    for (int row = 0; row < h; ++row) {
        const int half = std::min(row, h - 1 - row);
        pixels.fill(x, y + row, half + 1, 1, head_colour);
    }
}

}  // namespace

TimelineBand timeline_band(int output_w, int output_h, const Placement& picture) {
    const int scale = std::max(1, std::min(output_w / 640, output_h / 400));
    const int h = std::min(band_units * scale, output_h);
    const int y = output_h - h;
    return {0, y, output_w, h, scale, picture.y + picture.h > y};
}

void dim_timeline_band(uint32_t* origin, int pitch, const TimelineBand& band) {
    for (int row = 0; row < band.h; ++row) {
        uint32_t* line = origin + static_cast<ptrdiff_t>(band.y + row) * pitch + band.x;
        for (int x = 0; x < band.w; ++x) line[x] = (line[x] & 0xFF000000) | ((line[x] >> 2) & 0x003F3F3F);
    }
}

void draw_timeline(uint32_t* origin, int pitch, const TimelineBand& band, Ticks tick, bool paused) {
    const BandPixels pixels{origin, pitch, band};
    const int s = band.scale;
    const int64_t shown = std::min<int64_t>(tick, show_end_tick);

    draw_state_sign(pixels, paused);
    const std::string length = clock_text(show_end_tick);
    const int time_w = text_width(std::string(time_chars, '0'), s);
    draw_text(pixels, margin * s, bar_row_y * s, clock_text(shown), 255);
    draw_text(pixels, band.w - margin * s - text_width(length, s), bar_row_y * s, length, 255);

    const int x0 = (2 * margin) * s + time_w;
    const int x1 = band.w - (2 * margin) * s - time_w;
    if (x1 <= x0) return;
    const auto x_at = [&](int64_t t) { return x0 + static_cast<int>((x1 - x0) * t / show_end_tick); };
    const int head = x_at(shown);
    const int bar_y = (bar_row_y + 5) * s;
    pixels.fill(x0, bar_y, head - x0, 3 * s, played_colour);
    pixels.fill(head, bar_y, x1 - head, 3 * s, track_colour);

    const std::span<const Scene> scenes = show_scenes();
    for (const Scene& scene : scenes) {
        if (scene.first_tick == 0) continue;
        const int mark = x_at(scene.first_tick);
        pixels.fill(mark, (bar_row_y + 3) * s, s, 7 * s, mark < head ? played_mark_colour : mark_colour);
    }
    pixels.fill(head - s, (bar_row_y + 1) * s, 3 * s, 11 * s, head_colour);

    // Each scene's name at its mark where it fits before the next; the
    // current scene's always, bright, moved into the bar's reach if need be.
    struct NameBox {
        int x, w;
    };
    const auto fits_at = [&](const Scene& scene, const std::string& name) -> std::optional<NameBox> {
        const int left = x_at(scene.first_tick) + 2 * s;
        const int right = x_at(int64_t{scene.last_tick} + 1) - 2 * s;
        const int w = text_width(name, s);
        if (left + w <= right) return NameBox{left, w};
        return std::nullopt;
    };
    std::optional<NameBox> current;
    const Scene* current_scene = nullptr;
    for (const Scene& scene : scenes) {
        if (scene.first_tick <= shown && shown <= scene.last_tick) current_scene = &scene;
    }
    if (current_scene != nullptr) {
        const std::string name = current_scene->name;
        current = fits_at(*current_scene, name);
        if (!current) {
            const int w = text_width(name, s);
            const int middle = (x_at(current_scene->first_tick) + x_at(int64_t{current_scene->last_tick} + 1)) / 2;
            current = NameBox{std::clamp(middle - w / 2, x0, std::max(x0, x1 - w)), w};
            pixels.fill(current->x - 2 * s, names_y * s - s, current->w + 4 * s, (glyph_cell_height + 2) * s,
                        current_name_back);
        }
        draw_text(pixels, current->x, names_y * s, name, 255);
    }
    for (const Scene& scene : scenes) {
        if (&scene == current_scene) continue;
        const std::optional<NameBox> box = fits_at(scene, scene.name);
        if (!box) continue;
        if (current && box->x < current->x + current->w + 2 * s && current->x < box->x + box->w + 2 * s) continue;
        draw_text(pixels, box->x, names_y * s, scene.name, 150);
    }
}

bool draw_picture_and_timeline(PictureScaler& scaler, const uint32_t* picture, int width, int height,
                               uint32_t* target, int target_w, int target_h, int target_pitch,
                               const Placement& placement, const TimelineView* timeline,
                               const KeptPicture* changes) {
    const bool shown = timeline != nullptr && timeline->shown;
    const TimelineBand band = timeline_band(target_w, target_h, placement);
    if (shown) {
        for (int row = band.y; row < band.y + band.h; ++row) {
            std::fill_n(target + static_cast<size_t>(row) * static_cast<size_t>(target_pitch) + band.x, band.w, 0u);
        }
    }
    scaler.draw(picture, width, height, target, target_pitch, placement, shown ? nullptr : changes);
    if (shown) {
        dim_timeline_band(target, target_pitch, band);
        draw_timeline(target, target_pitch, band, timeline->tick, timeline->paused);
    }
    return shown;
}

}  // namespace tavir
