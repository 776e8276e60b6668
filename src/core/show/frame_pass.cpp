#include <algorithm>

#include "app/layers.hpp"
#include "app/show_buffers.hpp"
#include "assets/assets.hpp"
#include "effects/ball_lattice.hpp"
#include "effects/lens.hpp"
#include "effects/rotozoom.hpp"
#include "effects/starfield.hpp"
#include "effects/tunnel.hpp"
#include "raster/unpack.hpp"

namespace tavir {

void unpack_show_images(ShowImages& images) {
    unpack_rgb(texture_a_rgb.data(), images.texture_a.texels.data(), 4096);
    unpack_rgb(texture_b_rgb.data(), images.texture_b.texels.data(), 4096);
    unpack_rgb(title_picture_rgb.data(), images.title_picture.data(), 39840);
}

void build_show_tables() {
    starfield_init();
    build_lattice_grid();
    build_lattice_targets();
    build_sine_tables();
    build_tunnel_tables();
    build_lens_tables();
}

void render_pass(ShowBuffers& buffers, int32_t t) {
    buffers.scene_frame.pixels.fill(0);
    draw_opening_layer(buffers.scene_frame, t);
    draw_main_layer(buffers.scene_frame, buffers.images, t);
    buffers.output_frame = buffers.scene_frame;
    draw_overlay_layer(buffers.scene_frame, buffers.output_frame, buffers.images, t);
}

}  // namespace tavir
