// The last steps of the sound layer's mix: master gain and mu-law companding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavir {

// 0..256, whatever is asked: an early fade can ask for thousands.
int clamp_master_volume(int volume);

// 8-bit mu-law of a 16-bit linear sample (bias 132, clip at 32635), and back.
uint8_t mulaw_encode(int16_t sample);
int16_t mulaw_decode(uint8_t code);

// The interpolation filter length libopenmpt is given for a mixer code:
// 0 default (0), 1 linear (2), 2 none (1), 3 cubic (4), 5 8-tap sinc (8);
// any other code leaves libopenmpt's default.
int interpolation_filter_length(int mixer_code);

// The master gain step (apply_master_gain), then with mulaw on each sample
// through 8-bit mu-law and back.
void finish_mix(float* samples, size_t count, int volume, bool mulaw);

}  // namespace tavir
