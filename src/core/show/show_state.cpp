#include "show/show_state.hpp"

#include "assets/assets.hpp"
#include "effects/ball_lattice.hpp"
#include "effects/lens.hpp"
#include "effects/random15.hpp"
#include "effects/sine_tables.hpp"
#include "effects/starfield.hpp"
#include "effects/tunnel.hpp"
#include "raster/blit.hpp"
#include "raster/unpack.hpp"

namespace tavir {

ShowState::ShowState() : images{}, scene_work{}, overlay_work{}, black_frame{} {
    unpack_rgb(texture_a_rgb.data(), images.texture_a.texels.data(), 4096);
    unpack_rgb(texture_b_rgb.data(), images.texture_b.texels.data(), 4096);
    unpack_rgb(title_picture_rgb.data(), images.title_picture.data(), 39840);

    // The builders in the order the show has always run them; the starfield
    // makes the only draws from the random source.
    Random15 random;
    build_star_tables(random);
    build_lattice_grid();
    build_lattice_targets();
    build_sine_tables();
    build_tunnel_tables();
    build_lens_tables();
    build_sprite_masks();
}

}  // namespace tavir
