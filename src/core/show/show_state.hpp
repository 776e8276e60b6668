// The show's one start-up: the pictures, tables and sprite masks every frame is drawn from.
#pragma once

#include "raster/frame.hpp"

namespace tavir {

// The pictures the layers read by name.
struct ShowImages {
    Texture64 texture_a;
    Texture64 texture_b;
    TitlePicture title_picture;
};

// Constructing one unpacks texture A, texture B and the title picture, then
// builds every unit's tables and the sprite masks, the stars from a random
// source of its own. So a frame depends on its tick alone, however many
// ShowStates the process has built before. About 1 MB: allocate it.
struct ShowState {
    ShowState();

    // The scene layers' picture at the last render_pass's tick.
    const Frame& scene_frame() const { return scene_black ? black_frame : scene_work; }
    // The picture the last render_pass presents: the scene with the overlay
    // drawn over it, which is the scene frame itself where no overlay drew.
    const Frame& output_frame() const { return overlaid ? overlay_work : scene_frame(); }

    ShowImages images;

    // The pass's own frames and what it left in them: whatever else they
    // hold, the two accessors above name the pictures.
    Frame scene_work;
    Frame overlay_work;
    bool scene_black = true;
    bool overlaid = false;

private:
    Frame black_frame;
};

}  // namespace tavir
