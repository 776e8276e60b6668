// The module's instruments, synthesised as signed 8-bit samples.
//
// Only +, -, *, / and floor enter the arithmetic, so the bytes are the same
// with every C library. Pitched samples are built around a cycle length in
// samples (32 means the note C-2 sounds about 259 Hz); drums and effects are
// built for the rate of C-3, the hats for the rate of B-3.
#pragma once

#include <cstdint>
#include <vector>

#include "mod_format.hpp"

namespace tavir::music {

inline constexpr double paula_clock = 3546894.6;

// Samples a second when a sample plays at the given period.
double playback_rate(int period);

// sin(2 pi turns) and exp(x), from plain arithmetic.
double sine_turns(double turns);
double exp_plain(double x);

// Signal in -1..1 to signed bytes, padded to an even length; throws
// std::domain_error on a value that is not finite.
std::vector<int8_t> quantise(const std::vector<double>& signal);

Sample make_kick();
Sample make_snare();
Sample make_closed_hat();
Sample make_open_hat();
Sample make_crash();
Sample make_tom();
// Filtered noise whose band climbs (rising) or falls over a few seconds.
Sample make_sweep(bool rising);

// A plucked bass: a bright attack settling into a looped 128-sample cycle.
Sample make_bass();
// Two slightly detuned oscillators looped over many cycles of cycle samples.
Sample make_lead(int cycle);
// A rounder, flute-like lead for the quiet parts.
Sample make_soft_lead();
// A 25% pulse, one looped 32-sample cycle, for arpeggios.
Sample make_pulse();
// A decaying bell for sparkles; does not loop.
Sample make_bell();

enum class ChordQuality { major, minor, major_seventh, minor_seventh };
// A chord in just intonation with a slow attack and a chorused loop; its root
// has a 32-sample cycle, with a sub-octave under it.
Sample make_pad(ChordQuality quality);

}  // namespace tavir::music
