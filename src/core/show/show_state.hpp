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
// ShowStates the process has built before. About 700 KB: allocate it.
struct ShowState {
    ShowState();

    Frame scene_frame;
    Frame output_frame;
    ShowImages images;
};

}  // namespace tavir
