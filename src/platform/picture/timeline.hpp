// Player mode's timeline: the elapsed time, the show's length and its scene
// marks with their names, drawn into the presented picture's pixels (the
// window's memory or an overlay), never into the show's frames, so every
// frame stays exact. Words are 0x00RRGGBB, as the scaled picture's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overlay_text.hpp"
#include "picture_placement.hpp"
#include "core/show/timing.hpp"

namespace tavir {

// Whole seconds of show time as m:ss.
std::string clock_text(int64_t tick);

// The scene tick lies in; null past the show's end.
const Scene* scene_at(int64_t tick);

// The timeline's band: the full width of the output at its bottom, in the
// letterbox under the picture when that is tall enough, else over the
// picture. scale is the size of a font pixel, in output pixels, growing with
// the output (2 at 960x600); the band is 36 of them high.
struct TimelineBand {
    int x, y, w, h;
    int scale;
    bool over_picture;
    OutputRect rect() const { return {x, y, w, h}; }
};
TimelineBand timeline_band(int output_w, int output_h, const Placement& picture);

// The track's ends in output columns: tick 0 at x0, the show's end at x1.
struct TimelineTrack {
    int x0, x1;
    int x_at(int64_t tick) const;
};
TimelineTrack timeline_track(const TimelineBand& band);

// The tick a pointer at output pixel (x, y) points at: on the band, from the
// track's start to its end, or, while a drag that began there goes on,
// anywhere, clamped to the track. Elsewhere, none.
std::optional<Ticks> timeline_tick_at(const TimelineBand& band, int x, int y, bool dragging);
// The same for an output_w x output_h output showing a width x height
// picture in shape, as every platform's window places it.
std::optional<Ticks> timeline_tick_at(int output_w, int output_h, int width, int height, PictureShape shape, int x, int y,
                                      bool dragging);

// A scene's name as the timeline shows it: at output column x, w wide, the
// name or its start with a "."; the current scene's on a dark back when it
// is moved off its mark.
struct TimelineName {
    int x, w;
    std::string text;
    bool current;
    bool backed;
};
// The names shown at tick, in show order, none overlapping another.
std::vector<TimelineName> timeline_names(const TimelineBand& band, Ticks tick);

// Left to right along the bottom: the elapsed time (m:ss), the bar with a
// mark at each scene's start, and the length, all clear of the band's edges
// by 4 font pixels. Above the bar: the paused or playing sign at the left,
// the current scene's name in white, and others' in grey beside their mark,
// each shortened or left out where it would not fit before the next mark or
// would meet the current one's. The ink only: pixels between it are left as
// they are.
void draw_timeline(const Canvas& canvas, const TimelineBand& band, Ticks tick, bool paused);

}  // namespace tavir
