// The tunnel and the sine warp of its texture.
#pragma once

#include <array>
#include <cstdint>

#include "core/raster/frame.hpp"

namespace tavir {

using TunnelTable = std::array<uint8_t, frame_pixels>;

void build_tunnel_tables();
const TunnelTable& tunnel_depth();
const TunnelTable& tunnel_angle();

// Every frame word from the texture, through the depth and angle tables read backwards.
void draw_tunnel(Frame& frame, const Texture64& texture, int32_t u_offset, int32_t v_offset);

// A copy of src with each column shifted up to amp_y texels and each row up to amp_x.
void warp_texture(Texture64& dst, const Texture64& src, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b);

// The tunnel of texture warped for this tick: what draw_tunnel draws from
// warp_texture's result, with the offsets applied in the same pass as the warp.
void draw_warped_tunnel(Frame& frame, const Texture64& texture, float amp_x, float amp_y, int32_t phase_a,
                        int32_t phase_b, int32_t u_offset, int32_t v_offset);

}  // namespace tavir
