// The lens's brighten step: amount added to red, green and blue, each byte
// stopping at 255, the fourth byte kept. One word at a time, and four at a time
// with SSE2, with wasm SIMD or as a loop where neither is built; every build
// gives the same bytes (lens_test checks every byte and amount in every lane).
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace tavir {

// amount (0..96) in the three colour bytes, 0 in the fourth.
constexpr uint32_t brighten_add_word(int32_t amount) { return static_cast<uint32_t>(amount) * 0x00010101u; }

// The lanes' low seven bits are summed apart, then each lane's carry out of its
// top bit becomes a full 0xFF.
inline uint32_t brighten_word(uint32_t word, uint32_t add) {
    const uint32_t rgb = word & 0x00FFFFFFu;
    const uint32_t low = (rgb & 0x007F7F7Fu) + (add & 0x007F7F7Fu);
    const uint32_t carry = ((rgb & add) | ((rgb | add) & low)) & 0x00808080u;
    const uint32_t sum = low ^ ((rgb ^ add) & 0x00808080u);
    return (word & 0xFF000000u) | sum | ((carry >> 7) * 0xFFu);
}

// out[n] = brighten_word(words[n], add[n]) for n = 0..3: with SIMD one
// saturating add of unsigned bytes, whose fourth-byte lanes add 0.
inline void brighten_four(uint32_t* out, const uint32_t (&words)[4], const uint32_t* add) {
#if defined(__SSE2__)
    const __m128i w = _mm_set_epi32(static_cast<int>(words[3]), static_cast<int>(words[2]),
                                    static_cast<int>(words[1]), static_cast<int>(words[0]));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_adds_epu8(w, a));
#elif defined(__wasm_simd128__)
    const v128_t w = wasm_u32x4_make(words[0], words[1], words[2], words[3]);
    wasm_v128_store(out, wasm_u8x16_add_sat(w, wasm_v128_load(add)));
#else
    for (int n = 0; n < 4; ++n) out[n] = brighten_word(words[n], add[n]);
#endif
}

}  // namespace tavir
