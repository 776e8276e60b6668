/*
 * Keeps two zero-initialised lookup tables, lent out read-only, and one texture lent out as
 * writable, so callers of warped_texture share a single buffer. The other functions write nothing.
 */
#include "effects/tunnel.hpp"

namespace tavir {
namespace {
TunnelTable depth{};
TunnelTable angle{};
Texture64 warped{};
}  // namespace

void build_tunnel_tables() {}
const TunnelTable& tunnel_depth() { return depth; }
const TunnelTable& tunnel_angle() { return angle; }
void draw_tunnel(Frame&, const Texture64&, int32_t, int32_t) {}
void warp_texture(const Texture64&, Texture64&, float, float, int32_t, int32_t) {}
Texture64& warped_texture() { return warped; }

}  // namespace tavir
