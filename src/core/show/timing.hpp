// The show's clock and schedule: counter rate, tick length, end ticks, scenes,
// the music's fade and the master gain. Every other file takes these from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavir {

// The counter the clock reads runs at the PC timer's rate.
constexpr uint64_t counter_rate = 1193182;
// One tick is 8192 counts, about 6.87 ms.
constexpr uint64_t counts_per_tick = 8192;

// Where tick starts, in seconds of show time: tick x 8192 / 1,193,182. The
// music is set to this position when the show moves to a tick.
constexpr double seconds_at_tick(int64_t tick) {
    return static_cast<double>(tick) * static_cast<double>(counts_per_tick) / static_cast<double>(counter_rate);
}

// The picture ends at show_end_tick; the music fades out until fade_end_tick.
constexpr int32_t show_end_tick = 25100;
constexpr int32_t fade_end_tick = 26000;

// Show time: clock ticks since the music started.
using Ticks = uint32_t;

// The ticks between two counter readings as the clock counts them: each
// reading is first cut to units of 1024 counts, in 64-bit arithmetic.
constexpr Ticks ticks_between(uint64_t start_count, uint64_t now_count) {
    return static_cast<Ticks>((now_count / 1024 - start_count / 1024) / (counts_per_tick / 1024));
}

// The first counter reading at which ticks_between(start_count, reading) is tick.
constexpr uint64_t tick_start_count(uint64_t start_count, Ticks tick) {
    return (start_count / 1024 + uint64_t{tick} * (counts_per_tick / 1024)) * 1024;
}

// start_value + delta / span * (now - start_tick), in that order, never clamped.
double ramp(double delta, double span, double start_value, double start_tick, double now);

// The scenes of the show, inclusive tick windows in show order, for reports
// that break the show down. They follow the script's rows.
struct Scene {
    const char* name;
    int32_t first_tick;
    int32_t last_tick;
};
std::span<const Scene> show_scenes();

// The loudest master volume; volumes are 0..master_volume_max.
constexpr int master_volume_max = 256;

// The master volume the fade asks for at tick t: the ramp from start_volume at
// tick 25100 down to 1 at tick 26000, truncated and not clamped. Before the
// fade it lies above start_volume and after it below 1; the gain step clamps.
int fade_volume(int start_volume, int64_t tick);

// Scales count samples in -1..1 by volume / 256 (volume clamped to 0..256),
// clipping each to -1..1: the one gain step of the live mixer and the video.
void apply_master_gain(float* samples, size_t count, int volume);

}  // namespace tavir
