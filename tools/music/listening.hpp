// The module as libopenmpt plays it at the show's rate, kept as running sums
// over slices of a tenth of a second, for measuring level and stereo width.
#pragma once

#include <cstdint>
#include <vector>

#include "score.hpp"

namespace tavir::music {

struct Listening {
    static constexpr int slice_frames = mixing_rate / 10;
    static constexpr double slice_seconds = static_cast<double>(slice_frames) / mixing_rate;

    double seconds = 0.0;
    float peak = 0.0f;  // largest magnitude of any sample, 1.0 is full scale
    // Per slice: sum of left squared, right squared, left times right.
    std::vector<double> left;
    std::vector<double> right;
    std::vector<double> cross;
    std::vector<float> peaks;  // largest magnitude in each slice

    // Largest magnitude from..to seconds.
    float peak_in(double from, double to) const;

    // Level in dBFS over both channels from..to seconds.
    double rms_db(double from, double to) const;
    // Level of one channel alone, 0 left and 1 right.
    double channel_rms_db(int channel, double from, double to) const;
    // Left/right correlation from..to seconds: 1 is mono, 0 unrelated channels.
    double correlation(double from, double to) const;
    // How far the side signal (L-R)/2 lies below the mid (L+R)/2, in dB.
    double side_below_mid_db(double from, double to) const;
};

// Plays the module once through, with libopenmpt's default interpolation or
// the given filter length (1, 2, 4, 8: the show's mixers).
Listening listen(const std::vector<uint8_t>& module_bytes, int interpolation = 0);

}  // namespace tavir::music
