// The show's one start-up: the pictures, tables and sprite masks every frame is drawn from.
#pragma once

#include <array>
#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

// The pictures the layers read by name.
struct ShowImages {
    Texture64 texture_a;
    Texture64 texture_b;
    TitlePicture title_picture;
};

// The part of each frame row saved before it was drawn over: columns
// first..end-1, none where first >= end.
struct SavedSpan {
    int16_t first = 0;
    int16_t end = 0;
};
using SavedSpans = std::array<SavedSpan, frame_height>;

// Constructing one unpacks texture A, texture B and the title picture, then
// builds every unit's tables and the sprite masks, the stars from a random
// source of its own. So a frame depends on its tick alone, however many
// ShowStates the process has built before. About 1 MB: allocate it.
struct ShowState {
    ShowState();

    // The scene layers' picture at the last render_pass's tick. Where the
    // overlay drew over the scene in place, the first call after the pass
    // completes it around the parts saved before they were drawn over.
    const Frame& scene_frame() const;
    // The picture the last render_pass presents: the scene with the overlay
    // drawn over it, which is the scene frame itself where no overlay drew.
    const Frame& output_frame() const;

    ShowImages images;

    // What the last pass left where: the black frame for a scene no routine
    // drew, scene_work for any other; the overlay draws on a clear
    // overlay_work over the black scene and over scene_work in place over any
    // other, saving the parts of rows it draws over into overlay_work (their
    // columns in saved_spans) first.
    enum class Pictures { black, black_overlaid, scene, scene_overlaid };

    // The pass's own frames: whatever else they hold, the two accessors
    // above name the pictures.
    Frame scene_work;
    mutable Frame overlay_work;
    Pictures pictures = Pictures::black;
    mutable SavedSpans saved_spans{};

private:
    Frame black_frame;
};

}  // namespace tavir
