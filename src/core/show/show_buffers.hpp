// The two frames and the three unpacked pictures the frame loop owns.
#pragma once

#include "raster/frame.hpp"

namespace tavir {

// The pictures the layers read by name, unpacked once at start-up.
struct ShowImages {
    Texture64 texture_a;
    Texture64 texture_b;
    TitlePicture title_picture;
};

// Allocated once, in this order, and kept to the end of the process.
struct ShowBuffers {
    Frame scene_frame;
    Frame output_frame;
    ShowImages images;
};

// Unpacks texture A, texture B and the title picture, in that order.
void unpack_show_images(ShowImages& images);

// Runs the six table builders in their start-up order.
void build_show_tables();

// One frame of the show for tick t: clear scene_frame, the opening and main
// layers, copy to output_frame, the overlay layer.
void render_pass(ShowBuffers& buffers, int32_t t);

}  // namespace tavir
