/*
 * Finishes a block of mixed float samples: master gain first, then, when asked, a trip through
 * 8-bit mu-law and back, which leaves that coding's coarse steps in the sound. The gain comes
 * first so that the coding works on the scaled level.
 */
#include "sound_mix.hpp"

#include <algorithm>
#include <cmath>

#include "core/show/timing.hpp"

namespace tavir {
namespace {

constexpr int mulaw_bias = 132;
// 32635 + 132 is 32767, so the biased magnitude still fits in 15 bits.
constexpr int mulaw_clip = 32635;

}  // namespace

int clamp_master_volume(int volume) { return std::clamp(volume, 0, master_volume_max); }

uint8_t mulaw_encode(int16_t sample) {
    int magnitude = sample;
    int sign = 0;
    if (magnitude < 0) {
        magnitude = -magnitude;
        sign = 0x80;
    }
    magnitude = std::min(magnitude, mulaw_clip) + mulaw_bias;
    // The bias keeps the magnitude at 128 or more, so exponent 0 still has its top bit. 1000
    // becomes 1132, whose top bit 1024 gives exponent 3 and mantissa 1: byte 0xCE, which decodes
    // to 988.
    int exponent = 7;
    for (int mask = 0x4000; exponent > 0 && (magnitude & mask) == 0; mask >>= 1) --exponent;
    const int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

int16_t mulaw_decode(uint8_t code) {
    const int bits = ~code & 0xFF;
    const int exponent = (bits >> 4) & 0x07;
    const int mantissa = bits & 0x0F;
    const int magnitude = (((mantissa << 3) + mulaw_bias) << exponent) - mulaw_bias;
    return static_cast<int16_t>((bits & 0x80) != 0 ? -magnitude : magnitude);
}

Interpolation interpolation_for_mixer(int mixer_code) {
    switch (mixer_code) {
    case 1:
        return Interpolation::linear;
    case 2:
        return Interpolation::none;
    case 3:
        return Interpolation::cubic;
    case 5:
        return Interpolation::sinc_8_tap;
    default:
        return Interpolation::decoder_default;
    }
}

void finish_mix(float* samples, size_t count, int volume, bool mulaw) {
    apply_master_gain(samples, count, volume);
    if (!mulaw) return;
    for (size_t i = 0; i < count; ++i) {
        // Scaling by 32767 lets 1.0 fit in 16 bits; it comes back as 32124 / 32768, about 0.98.
        const auto linear = static_cast<int16_t>(std::lrint(samples[i] * 32767.0f));
        samples[i] = static_cast<float>(mulaw_decode(mulaw_encode(linear))) / 32768.0f;
    }
}

}  // namespace tavir
