#include "effects/tunnel.hpp"

#include <cmath>

#include "effects/sine_tables.hpp"
#include "raster/numbers.hpp"

namespace tavir {
namespace {
TunnelTable depth{};
TunnelTable angle{};
Texture64 warped{};

uint8_t low_byte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }
}  // namespace

void build_tunnel_tables() {
    int i = 0;
    for (int y = -100; y < 100; ++y) {
        for (int x = -160; x < 160; ++x, ++i) {
            // The axis has no distance and no angle; 3000/0 must never be converted.
            if (x == 0 && y == 0) {
                depth[i] = 0;
                angle[i] = 0;
                continue;
            }
            const double d = std::sqrt(static_cast<double>(x * x + y * y));
            depth[i] = low_byte(trunc_i32(3000.0 / d));
            // Rows -99..-1 take the angles of rows 1..99 negated, below.
            if (y < 0 && y > -100) continue;
            angle[i] = low_byte(trunc_i32(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 40.76433121019108));
        }
    }
    // atan2(-y, x) is -atan2(y, x), and the product and the truncation keep the
    // sign, so a row above the axis holds the negated angles of its mirror row:
    // half the arc tangents, most of the build's time (1.6 against 0.9 ms).
    for (int y = -99; y < 0; ++y) {
        const uint8_t* mirror = angle.data() + (-y + 100) * frame_width;
        uint8_t* row = angle.data() + (y + 100) * frame_width;
        for (int x = 0; x < frame_width; ++x) row[x] = static_cast<uint8_t>(0u - mirror[x]);
    }
}

const TunnelTable& tunnel_depth() { return depth; }
const TunnelTable& tunnel_angle() { return angle; }

void draw_tunnel(Frame& frame, const Texture64& texture, int32_t u_offset, int32_t v_offset) {
    const uint32_t u = static_cast<uint32_t>(u_offset) & 63u;
    const uint32_t v = static_cast<uint32_t>(v_offset) & 63u;
    // Read the tables backwards so the tube's axis lands on (159, 99).
    const uint8_t* d = depth.data() + frame_pixels - 1;
    const uint8_t* a = angle.data() + frame_pixels - 1;
    uint32_t* pixel = frame.pixels.data();
    for (int k = 0; k < frame_pixels; ++k) {
        const uint32_t row = (d[-k] + v) & 63u;
        const uint32_t column = (a[-k] + u) & 63u;
        pixel[k] = texture.texels[(row << 6) | column];
    }
}

void warp_texture(Texture64& dst, const Texture64& src, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b) {
    // A 16.16 shift added to a whole texel coordinate moves it by the shift's
    // floor, so only the shifted-down integer parts are kept.
    int32_t column_shift[texture_size];
    int32_t row_shift[texture_size];
    const SineTable& sines = sine_table();
    const SineTable& cosines = cosine_table();
    for (int i = 0; i < texture_size; ++i) {
        const uint32_t index_a = (static_cast<uint32_t>(phase_a) + 4u * i) & 255u;
        const uint32_t index_b = (static_cast<uint32_t>(phase_b) + 4u * i) & 255u;
        column_shift[i] = trunc_i32(cosines[index_a] * static_cast<double>(amp_y)) >> 16;
        row_shift[i] = trunc_i32(sines[index_b] * static_cast<double>(amp_x)) >> 16;
    }
    for (int r = 0; r < texture_size; ++r) {
        uint32_t* out = dst.texels.data() + r * texture_size;
        for (int col = 0; col < texture_size; ++col) {
            const uint32_t source_row = static_cast<uint32_t>(r + column_shift[col]) & 63u;
            const uint32_t source_column = static_cast<uint32_t>(col + row_shift[r]) & 63u;
            out[col] = src.texels[(source_row << 6) | source_column];
        }
    }
}

void draw_warped_tunnel(Frame& frame, const Texture64& texture, float amp_x, float amp_y, int32_t phase_a,
                        int32_t phase_b, int32_t u_offset, int32_t v_offset) {
    warp_texture(warped, texture, amp_x, amp_y, phase_a, phase_b);
    draw_tunnel(frame, warped, u_offset, v_offset);
}

}  // namespace tavir
