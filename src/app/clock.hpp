// The tick clock, the ramp every schedule is written with, and the random generator.
#pragma once

#include <cstdint>

#include "platform/counter.hpp"

namespace tavir {

// Show time: clock ticks since the music started. One tick is 8192 counts.
using Ticks = uint32_t;

// Makes this moment tick 0 of the clock read from counter.
void clock_start(Counter& counter);
// Ticks since clock_start, in 64-bit arithmetic throughout.
Ticks clock_ticks();

// start_value + delta / span * (now - start_tick), in that order, never clamped.
double ramp(double delta, double span, double start_value, double start_tick, double now);

// The program's only random source: 0..32767, state 1 at process start.
int random15();
// Puts the generator back to its process-start state (for tests and tools).
void random15_reset();

}  // namespace tavir
