// Player mode's timeline: the elapsed time, the show's length and its scene
// marks with their names, drawn into the presented picture's pixels (the
// window's memory or an overlay), never into the show's frames, so every
// frame stays exact. Words are 0x00RRGGBB, as the scaled picture's.
#pragma once

#include <cstdint>

#include "picture_placement.hpp"
#include "picture_scale.hpp"
#include "ports/window.hpp"
#include "core/show/timing.hpp"

namespace tavir {

// The timeline's band: the full width of the output at its bottom, in the
// letterbox under the picture when that is tall enough, else over the
// picture. scale is the size of a font pixel; the band is 34 of them high.
struct TimelineBand {
    int x, y, w, h;
    int scale;
    bool over_picture;
};
TimelineBand timeline_band(int output_w, int output_h, const Placement& picture);

// Darkens the band's pixels to a quarter, so the timeline reads over a picture.
void dim_timeline_band(uint32_t* origin, int pitch, const TimelineBand& band);

// Left to right along the bottom: the elapsed time (m:ss, within the first 50
// font pixels), the bar with a mark at each scene's start, and the length.
// Above the bar: the paused or playing sign at the left (within 16 x 18 font
// pixels), the current scene's name in white, and others' in grey where they
// fit beside their mark.
// Writes the timeline's ink for the show at tick into the band, origin being
// the output's top-left word and pitch its row length in words; pixels
// between the ink are left as they are. Ink words carry 0xFF in the top byte,
// so an overlay with alpha shows only the ink.
void draw_timeline(uint32_t* origin, int pitch, const TimelineBand& band, Ticks tick, bool paused);

// The picture scaled into a target of target_w x target_h words at placement,
// and the timeline over its band when one is given: the band is made black
// first where the picture does not cover it, so the last present's ink goes,
// and the picture is darkened under the ink. Returns whether it drew one.
// Without a timeline, only what changes says changed is drawn, as
// PictureScaler::draw does; under one, the whole picture, as the band over
// it is darkened afresh.
bool draw_picture_and_timeline(PictureScaler& scaler, const uint32_t* picture, int width, int height,
                               uint32_t* target, int target_w, int target_h, int target_pitch,
                               const Placement& placement, const TimelineView* timeline,
                               const KeptPicture* changes = nullptr);

}  // namespace tavir
