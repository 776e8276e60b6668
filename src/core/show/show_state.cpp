/*
 * Readies everything frames are drawn from, then tells callers which buffer holds each picture of
 * the last pass. Both accessors choose by the value in pictures; scene_frame may also finish
 * overlay_work by copying from scene_work around the saved spans, which is why a const call can
 * change those mutable members.
 */
#include "show_state.hpp"

#include <cstring>

#include "core/assets/assets.hpp"
#include "core/effects/ball_lattice.hpp"
#include "core/effects/lens.hpp"
#include "core/effects/random15.hpp"
#include "core/effects/sine_tables.hpp"
#include "core/effects/starfield.hpp"
#include "core/effects/tunnel.hpp"
#include "core/raster/blit.hpp"
#include "core/raster/unpack.hpp"

namespace tavir {

ShowState::ShowState() : images{}, scene_work{}, overlay_work{}, black_frame{} {
    unpack_rgb(texture_a_rgb.data(), images.texture_a.texels.data(), 4096);
    unpack_rgb(texture_b_rgb.data(), images.texture_b.texels.data(), 4096);
    // 39840 is 249 x 160, the source size the script's rows give for this picture.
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

const Frame& ShowState::scene_frame() const {
    switch (pictures) {
    case Pictures::black:
    case Pictures::black_overlaid:
        return black_frame;
    case Pictures::scene:
        return scene_work;
    case Pictures::scene_overlaid:
        break;
    }
    // The parts of rows the overlay never drew over are the scene's as they stand.
    for (int y = 0; y < frame_height; ++y) {
        SavedSpan& span = saved_spans[y];
        const uint32_t* from = scene_work.pixels.data() + y * frame_width;
        uint32_t* to = overlay_work.pixels.data() + y * frame_width;
        if (span.first >= span.end) {
            std::memcpy(to, from, frame_width * sizeof(uint32_t));
        } else {
            // A span of 100..164 copies columns 0..99 here and 164 onwards below, leaving the
            // saved columns 100..163 untouched.
            std::memcpy(to, from, static_cast<size_t>(span.first) * sizeof(uint32_t));
            std::memcpy(to + span.end, from + span.end, static_cast<size_t>(frame_width - span.end) * sizeof(uint32_t));
        }
        // The row now counts as saved whole, so a second call copies zero bytes on either side of
        // it.
        span = {0, frame_width};
    }
    return overlay_work;
}

const Frame& ShowState::output_frame() const {
    switch (pictures) {
    case Pictures::black:
        return black_frame;
    case Pictures::black_overlaid:
        return overlay_work;
    case Pictures::scene:
    case Pictures::scene_overlaid:
        break;
    }
    // An overlay over a drawn scene went into scene_work itself, so both cases end here.
    return scene_work;
}

}  // namespace tavir
