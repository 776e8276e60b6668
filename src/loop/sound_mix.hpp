// What the mixer codes mean, and the last steps of the mix: master gain and
// mu-law companding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ports/module_decoder.hpp"

namespace tavir {

// 0..256, whatever is asked: an early fade can ask for thousands.
int clamp_master_volume(int volume);

// 8-bit mu-law of a 16-bit linear sample (bias 132, clip at 32635), and back.
uint8_t mulaw_encode(int16_t sample);
int16_t mulaw_decode(uint8_t code);

// The interpolation of a mixer code: 0 the decoder's default, 1 linear,
// 2 none, 3 cubic, 5 8-tap sinc; any other code the decoder's default.
Interpolation interpolation_for_mixer(int mixer_code);

// The master gain step (apply_master_gain), then with mulaw on each sample
// through 8-bit mu-law and back.
void finish_mix(float* samples, size_t count, int volume, bool mulaw);

}  // namespace tavir
