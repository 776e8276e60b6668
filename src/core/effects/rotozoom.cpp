#include "rotozoom.hpp"

#include "sine_tables.hpp"
#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

// whole_words: each word is the texel's low three bytes and nothing of the frame's.
template <bool whole_words>
void rotozoom_into(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom) {
    const SineTable& sines = sine_table();
    const SineTable& cosines = cosine_table();
    const int32_t a = angle_index & 255;
    const int32_t step_sin = trunc_i32(sines[a] * static_cast<double>(zoom));
    const int32_t step_cos = trunc_i32(cosines[a] * static_cast<double>(zoom));

    // The 16.16 coordinates are signed 32-bit values; they are summed as uint32
    // so that a zoom too large for int32 wraps instead of overflowing. Bits 16..21,
    // all the texel index uses, are the same either way.
    const uint32_t du = static_cast<uint32_t>(step_cos);
    const uint32_t dv = static_cast<uint32_t>(step_sin);

    uint32_t col_sin[frame_width];
    uint32_t col_cos[frame_width];
    uint32_t sum_sin = 0u - 160u * dv;
    uint32_t sum_cos = 0u - 160u * du;
    for (int x = 0; x < frame_width; ++x) {
        col_sin[x] = sum_sin;
        col_cos[x] = sum_cos;
        sum_sin += dv;
        sum_cos += du;
    }

    // The texels' low three bytes, copied once a call (4096 words against 64000
    // pixels) into an array no store to the frame can change: the compiler then
    // runs the lookup loop four pixels a step, where on the caller's texture it
    // ran one (about 0.5 against 0.7 ns a pixel).
    uint32_t colours[texture_size * texture_size];
    for (int k = 0; k < texture_size * texture_size; ++k) colours[k] = texture.texels[k] & 0x00FFFFFFu;

    uint32_t row_cos = 0u - 100u * du;
    uint32_t row_sin = 0u - 100u * dv;
    uint32_t* pixel = frame.pixels.data();
    // A row's texel indices first, in a loop free of lookups that the compiler
    // runs four lanes at a time, then the lookups: about a quarter faster than one loop.
    uint32_t texel_index[frame_width];
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            const uint32_t v = ((col_sin[x] + row_cos) >> 16) & 63u;
            const uint32_t u = ((col_cos[x] - row_sin) >> 16) & 63u;
            texel_index[x] = v * texture_size + u;
        }
        if constexpr (whole_words) {
            for (int x = 0; x < frame_width; ++x) pixel[x] = colours[texel_index[x]];
        } else {
            for (int x = 0; x < frame_width; ++x) pixel[x] = (pixel[x] & 0xFF000000u) | colours[texel_index[x]];
        }
        pixel += frame_width;
        row_cos += du;
        row_sin += dv;
    }
}

}  // namespace

void draw_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom) {
    rotozoom_into<false>(frame, texture, angle_index, zoom);
}

void fill_rotozoom(Frame& frame, const Texture64& texture, int32_t angle_index, float zoom) {
    rotozoom_into<true>(frame, texture, angle_index, zoom);
}

}  // namespace tavir
