/*
 * Holds the scene list and the arithmetic of linear ramps, the closing fade and the master gain.
 * The fade is one ramp whose result may leave the volume range; the gain step brings it back.
 */
#include "timing.hpp"

#include <algorithm>

#include "core/raster/numbers.hpp"

namespace tavir {
namespace {

// Each window starts one tick after the one before it ends, so ticks 0..25099 each fall in one
// scene.
constexpr Scene scenes[] = {
    {"stars and logo", 0, 2111},     {"names", 2112, 4239},      {"balls and title", 4240, 6358},
    {"sphere to cube", 6359, 8475},  {"rotozoomer", 8476, 10679}, {"tunnel", 10680, 12712},
    {"warped tunnel", 12713, 14700}, {"wipes", 14701, 15061},     {"lenses", 15062, 16393},
    {"break", 16394, 16953},         {"credits", 16954, show_end_tick - 1},
};

}  // namespace

double ramp(double delta, double span, double start_value, double start_tick, double now) {
    const double q = delta / span;
    const double e = now - start_tick;
    const double r = q * e;
    return r + start_value;
}

std::span<const Scene> show_scenes() { return scenes; }

// From 256, tick 25550 is halfway: -255 / 900 * 450 + 256 = 128.5, truncated to 128.
int fade_volume(int start_volume, int64_t tick) {
    const double volume = ramp(static_cast<double>(1 - start_volume), fade_end_tick - show_end_tick, start_volume,
                               show_end_tick, static_cast<double>(tick));
    return trunc_i32(volume);
}

void apply_master_gain(float* samples, size_t count, int volume) {
    const float gain =
        static_cast<float>(std::clamp(volume, 0, master_volume_max)) / static_cast<float>(master_volume_max);
    for (size_t i = 0; i < count; ++i) samples[i] = std::clamp(samples[i] * gain, -1.0f, 1.0f);
}

}  // namespace tavir
