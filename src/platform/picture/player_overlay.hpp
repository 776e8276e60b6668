// All that player mode draws over the presented picture, and where: the
// timeline, the preview of the frame under the pointer with its time and
// scene, the keys' card and the note. Drawn into the presented pixels (the
// window's memory or an overlay texture), never into the show's frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "overlay_text.hpp"
#include "picture_placement.hpp"
#include "picture_scale.hpp"
#include "timeline.hpp"
#include "ports/window.hpp"

namespace tavir {

struct PlayerOverlay {
    // The timeline, while shown.
    std::optional<TimelineBand> band;
    // The preview above the pointer: the frame, its time and its scene's name
    // under it. Empty when there is none or it does not fit.
    OutputRect preview;
    // The keys' card, centred on the output, in the timeline's place.
    OutputRect help;
    // The note, centred above the timeline or the output's bottom, and its
    // text, shortened to the output's width.
    OutputRect note;
    std::string note_text;
    // The size of a font pixel everywhere but the preview's caption and the
    // card, which is as large as fits up to it.
    int scale = 1;
    int help_scale = 1;

    // What the overlay covers: the one rectangle all its ink lies in.
    OutputRect bounds() const;
    // The rectangles darkened under the ink (the band); the card and the
    // note are on panels of their own. Empty ones are not there.
    std::array<OutputRect, 1> dimmed() const;
};

// Whether view asks for anything over the picture.
bool shows_overlay(const TimelineView& view);

PlayerOverlay player_overlay(int output_w, int output_h, const Placement& picture, const TimelineView& view);

// The ink, opaque (top byte 0xFF); between it the canvas is left as it is.
void draw_overlay_ink(const Canvas& canvas, const PlayerOverlay& overlay, const TimelineView& view);

// The picture scaled into a target of target_w x target_h words at
// placement, and the overlay over it when timeline asks for one: the bars
// beside the picture made black first, so the last present's ink goes, the
// picture drawn whole and darkened under the overlay's panels. Returns
// whether it drew an overlay. Without one, only what changes says changed is
// drawn, as PictureScaler::draw does.
bool draw_picture_and_timeline(PictureScaler& scaler, const uint32_t* picture, int width, int height,
                               uint32_t* target, int target_w, int target_h, int target_pitch,
                               const Placement& placement, const TimelineView* timeline,
                               const KeptPicture* changes = nullptr);

}  // namespace tavir
