#include "tunnel.hpp"

#include <cmath>
#include <cstring>

#include "sine_tables.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {
TunnelTable depth{};
TunnelTable angle{};
// Frame order (the tables read backwards), each entry the texel
// (depth & 63) << 6 | (angle & 63) before the offsets are added.
std::array<uint16_t, frame_pixels> texel_index{};
// The texture turned by the frame's offsets, or warped and turned.
Texture64 turned{};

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
    for (int k = 0; k < frame_pixels; ++k) {
        const int i = frame_pixels - 1 - k;
        texel_index[k] = static_cast<uint16_t>((depth[i] & 63u) << 6 | (angle[i] & 63u));
    }
}

const TunnelTable& tunnel_depth() { return depth; }
const TunnelTable& tunnel_angle() { return angle; }

namespace {

// texture[(row + v) & 63][(column + u) & 63] at [row][column]: one 64-row
// turn of the texture a frame, so the 64000 pixels add no offsets.
void turn_texture(Texture64& dst, const Texture64& src, uint32_t u, uint32_t v) {
    for (uint32_t r = 0; r < texture_size; ++r) {
        const uint32_t* source_row = src.texels.data() + ((r + v) & 63u) * texture_size;
        uint32_t* out = dst.texels.data() + r * texture_size;
        std::memcpy(out, source_row + u, (texture_size - u) * sizeof(uint32_t));
        std::memcpy(out + (texture_size - u), source_row, u * sizeof(uint32_t));
    }
}

// One index load, one texel load and one store a pixel, the offsets in the
// turned texture and both tables in one: the tunnel's frames went from 59 to
// 41 us in the show's bench (floor 11.6).
void look_up_frame(Frame& frame, const Texture64& texture) {
    const uint16_t* index = texel_index.data();
    const uint32_t* texels = texture.texels.data();
    uint32_t* pixel = frame.pixels.data();
    // Sixteen texels gathered, then stored as one block: the loads need not
    // wait behind stores the compiler must assume may alias the texture.
    // tavir-bench's BM_Tunnel: 37 against 23 us.
    constexpr int block = 16;
    static_assert(frame_pixels % block == 0);
    for (int k = 0; k < frame_pixels; k += block) {
        uint32_t words[block];
        for (int j = 0; j < block; ++j) words[j] = texels[index[k + j]];
        std::memcpy(pixel + k, words, sizeof words);
    }
}

// The warp of src, read at ((row + v) & 63, (column + u) & 63); u = v = 0 is
// the plain warp.
void warp_turned(Texture64& dst, const Texture64& src, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b,
                 uint32_t u, uint32_t v) {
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
    // Output column c reads warp column (c + u) & 63: turn the column shifts
    // once so the inner loop indexes them by c, as the plain warp does.
    uint32_t turned_shift[texture_size];
    for (uint32_t c = 0; c < texture_size; ++c) turned_shift[c] = static_cast<uint32_t>(column_shift[(c + u) & 63u]);
    for (uint32_t out_row = 0; out_row < texture_size; ++out_row) {
        const uint32_t r = (out_row + v) & 63u;
        const uint32_t column_base = u + static_cast<uint32_t>(row_shift[r]);
        uint32_t* out = dst.texels.data() + out_row * texture_size;
        for (uint32_t c = 0; c < texture_size; ++c) {
            const uint32_t source_row = (r + turned_shift[c]) & 63u;
            const uint32_t source_column = (c + column_base) & 63u;
            out[c] = src.texels[(source_row << 6) | source_column];
        }
    }
}

}  // namespace

void draw_tunnel(Frame& frame, const Texture64& texture, int32_t u_offset, int32_t v_offset) {
    turn_texture(turned, texture, static_cast<uint32_t>(u_offset) & 63u, static_cast<uint32_t>(v_offset) & 63u);
    look_up_frame(frame, turned);
}

void warp_texture(Texture64& dst, const Texture64& src, float amp_x, float amp_y, int32_t phase_a, int32_t phase_b) {
    warp_turned(dst, src, amp_x, amp_y, phase_a, phase_b, 0, 0);
}

void draw_warped_tunnel(Frame& frame, const Texture64& texture, float amp_x, float amp_y, int32_t phase_a,
                        int32_t phase_b, int32_t u_offset, int32_t v_offset) {
    warp_turned(turned, texture, amp_x, amp_y, phase_a, phase_b, static_cast<uint32_t>(u_offset) & 63u,
                static_cast<uint32_t>(v_offset) & 63u);
    look_up_frame(frame, turned);
}

}  // namespace tavir
