/*
 * Maps show ticks to output columns and back, and paints the band from that mapping.
 * timeline_band() sets the scale and place, timeline_track() takes the room for the two times off
 * its width, and x_at() turns a tick into a column. Drawing, name layout and pointer hits all use
 * this one track, so a click lands where the bar was drawn. Nothing is kept between calls; each
 * works everything out from the band and the tick.
 */
#include "timeline.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace tavir {
namespace {

// In font pixels: the band's height, the margins, the two rows (scene names
// above, the bar with the times either side below) and the gaps around names.
constexpr int band_units = 36;
constexpr int margin = 4;
constexpr int names_y = 4;
constexpr int bar_row_y = 19;
constexpr int name_gap = 2;
constexpr int time_chars = 4;
// The output at which a font pixel is one output pixel more: 2 at 960x600.
constexpr int scale_step_w = 480;
constexpr int scale_step_h = 300;

constexpr uint32_t track_colour = opaque_ink | 0x585858;
constexpr uint32_t played_colour = opaque_ink | 0xE8E8E8;
constexpr uint32_t mark_colour = opaque_ink | 0xA8A8A8;
constexpr uint32_t played_mark_colour = opaque_ink | 0x606060;
constexpr uint32_t head_colour = opaque_ink | 0xFFFFFF;
constexpr uint32_t current_name_back = opaque_ink | 0x101010;

// Paused, two bars 3 font pixels wide with 2 between them. Playing, a triangle built one output
// row at a time, so its slope stays fine at larger scales: at scale 1 the nine rows are 1, 2, 3,
// 4, 5, 4, 3, 2 and 1 wide.
void draw_state_sign(const Canvas& canvas, const TimelineBand& band, bool paused) {
    const int s = band.scale;
    const int x = band.x + margin * s, y = band.y + (names_y + 2) * s, h = 9 * s;
    if (paused) {
        canvas.fill({x, y, 3 * s, h}, head_colour);
        canvas.fill({x + 5 * s, y, 3 * s, h}, head_colour);
        return;
    }
    for (int row = 0; row < h; ++row) {
        const int half = std::min(row, h - 1 - row);
        canvas.fill({x, y + row, half + 1, 1}, head_colour);
    }
}

// The current scene's name: beside its mark where it fits before the next,
// else centred on its stretch of the track, kept on the track, shortened to
// the track's width if need be.
TimelineName current_name(const Scene& scene, const TimelineTrack& track, int s) {
    const int left = track.x_at(scene.first_tick) + name_gap * s;
    const int right = track.x_at(int64_t{scene.last_tick} + 1) - name_gap * s;
    const int w = text_width(scene.name, s);
    if (left + w <= right) return {left, w, scene.name, true, false};
    std::string text = fitted_text(scene.name, s, track.x1 - track.x0);
    // Where even a shortened name does not fit, the full one is used, so the current scene keeps
    // its name.
    if (text.empty()) text = scene.name;
    const int fitted_w = text_width(text, s);
    const int middle = (left + right) / 2;
    // The inner max keeps clamp's upper bound from falling below its lower one when the name is
    // wider than the track; it then starts at x0. On a track from 40 to 240, a name 50 wide
    // centred on 230 would start at 205 and is moved back to 190.
    return {std::clamp(middle - fitted_w / 2, track.x0, std::max(track.x0, track.x1 - fitted_w)), fitted_w, text, true,
            true};
}

}  // namespace

std::string clock_text(int64_t tick) {
    // Multiplied before dividing, so that fractions of a second are not lost early. 65 seconds
    // come out as "1:05".
    const int64_t seconds = tick * static_cast<int64_t>(counts_per_tick) / static_cast<int64_t>(counter_rate);
    const int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

const Scene* scene_at(int64_t tick) {
    for (const Scene& scene : show_scenes()) {
        if (scene.first_tick <= tick && tick <= scene.last_tick) return &scene;
    }
    return nullptr;
}

std::vector<TimelineName> timeline_names(const TimelineBand& band, Ticks tick) {
    const int s = band.scale;
    const TimelineTrack track = timeline_track(band);
    std::vector<TimelineName> names;
    if (track.x1 <= track.x0) return names;
    // A tick past the end counts as the end, as it does for the head in draw_timeline().
    const Scene* current_scene = scene_at(std::min<int64_t>(tick, show_end_tick));
    std::optional<TimelineName> current;
    // Laid out before the loop, because names on both sides of it have to give way to it.
    if (current_scene != nullptr) current = current_name(*current_scene, track, s);
    for (const Scene& scene : show_scenes()) {
        // Compared by address, which relies on show_scenes() giving the same objects at each call.
        if (&scene == current_scene) {
            names.push_back(*current);
            continue;
        }
        const int left = track.x_at(scene.first_tick) + name_gap * s;
        int right = std::min(track.x1, track.x_at(int64_t{scene.last_tick} + 1) - name_gap * s);
        if (current) {
            // Left out when the current name lies across this one's start. At scale 1, with left
            // at 100, a current name at 80 and 30 wide reaches 112 with its gap, so this name is
            // dropped.
            if (current->x + current->w + name_gap * s > left && current->x < left + name_gap * s) continue;
            // A current name further right ends this one 6 font pixels before it.
            if (current->x >= left) right = std::min(right, current->x - 3 * name_gap * s);
        }
        std::string text = fitted_text(scene.name, s, right - left);
        if (!text.empty()) names.push_back({left, text_width(text, s), std::move(text), false, false});
    }
    return names;
}

TimelineBand timeline_band(int output_w, int output_h, const Placement& picture) {
    // The tighter direction decides: 1920x1080 gives 4 across and 3 down, so scale 3 and a band
    // 108 high. Small outputs still get 1.
    const int scale = std::max(1, std::min(output_w / scale_step_w, output_h / scale_step_h));
    const int h = std::min(band_units * scale, output_h);
    const int y = output_h - h;
    return {0, y, output_w, h, scale, picture.y + picture.h > y};
}

int TimelineTrack::x_at(int64_t tick) const {
    // Ticks outside the show land on the track's ends. The product is taken in 64 bits, and the
    // division rounds down to a column.
    return x0 + static_cast<int>((x1 - x0) * std::clamp<int64_t>(tick, 0, show_end_tick) / show_end_tick);
}

// Room for four digits is set aside at both ends whatever the time reads, so the track does not
// shift as the show runs. On a narrow output x1 can fall to x0 or below; callers test for that
// before using the track.
TimelineTrack timeline_track(const TimelineBand& band) {
    const int s = band.scale;
    const int time_w = text_width(std::string(time_chars, '0'), s);
    return {band.x + 2 * margin * s + time_w, band.x + band.w - 2 * margin * s - time_w};
}

std::optional<Ticks> timeline_tick_at(const TimelineBand& band, int x, int y, bool dragging) {
    const TimelineTrack track = timeline_track(band);
    if (track.x1 <= track.x0) return std::nullopt;
    if (!dragging && (!band.rect().contains(x, y) || x < track.x0 || x > track.x1)) return std::nullopt;
    const int64_t along = std::clamp(x, track.x0, track.x1) - track.x0;
    // The inverse of x_at(), with x1 giving show_end_tick itself. Both round down, so going from a
    // column to a tick and back can land one column to the left.
    return static_cast<Ticks>(along * show_end_tick / (track.x1 - track.x0));
}

std::optional<Ticks> timeline_tick_at(int output_w, int output_h, int width, int height, PictureShape shape, int x, int y,
                                      bool dragging) {
    if (output_w <= 0 || output_h <= 0) return std::nullopt;
    const Placement picture = place_picture(width, height, output_w, output_h, shape);
    // The placement only decides over_picture, which the hit test does not read.
    return timeline_tick_at(timeline_band(output_w, output_h, picture), x, y, dragging);
}

void draw_timeline(const Canvas& canvas, const TimelineBand& band, Ticks tick, bool paused) {
    const int s = band.scale;
    const int64_t shown = std::min<int64_t>(tick, show_end_tick);
    const int text_y = band.y + bar_row_y * s;

    draw_state_sign(canvas, band, paused);
    const std::string length = clock_text(show_end_tick);
    draw_text(canvas, band.x + margin * s, text_y, clock_text(shown), s, 255);
    draw_text(canvas, band.x + band.w - margin * s - text_width(length, s), text_y, length, s, 255);

    const TimelineTrack track = timeline_track(band);
    // The sign and the times are already drawn, so an output too narrow for a track still shows
    // them.
    if (track.x1 <= track.x0) return;
    const int head = track.x_at(shown);
    const int bar_y = band.y + (bar_row_y + 5) * s;
    canvas.fill({track.x0, bar_y, head - track.x0, 3 * s}, played_colour);
    canvas.fill({head, bar_y, track.x1 - head, 3 * s}, track_colour);
    for (const Scene& scene : show_scenes()) {
        // A mark at tick 0 would only sit on the track's own start.
        if (scene.first_tick == 0) continue;
        const int mark = track.x_at(scene.first_tick);
        canvas.fill({mark, band.y + (bar_row_y + 3) * s, s, 7 * s}, mark < head ? played_mark_colour : mark_colour);
    }
    // Drawn after the marks so that it covers one beneath it. Bar, marks and head share a centre
    // line: they span font rows 24 to 27, 22 to 29 and 20 to 31 of the band.
    canvas.fill({head - s, band.y + (bar_row_y + 1) * s, 3 * s, 11 * s}, head_colour);
    const int names_top = band.y + names_y * s;
    for (const TimelineName& name : timeline_names(band, tick)) {
        if (name.backed) canvas.fill({name.x - 2 * s, names_top - s, name.w + 4 * s, (text_height() + 2) * s}, current_name_back);
        draw_text(canvas, name.x, names_top, name.text, s, name.current ? 255 : 150);
    }
}

}  // namespace tavir
