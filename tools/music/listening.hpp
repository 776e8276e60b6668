// The module as libopenmpt plays it at the show's rate, kept as running sums
// over slices of a tenth of a second, for measuring level, stereo width and
// the share of the spectrum in the bass and presence bands.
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
    // Per slice, power of the mid signal (L+R)/2 in all, below 100 Hz and
    // from 2 to 8 kHz, from one windowed transform of the slice's start.
    std::vector<double> band_total;
    std::vector<double> band_low;
    std::vector<double> band_presence;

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
    // Share of the mid signal's power below 100 Hz, and from 2 to 8 kHz, in dB of the whole.
    double low_share_db(double from, double to) const;
    double presence_share_db(double from, double to) const;
};

// No channel muted.
inline constexpr int all_channels = -1;

// Plays the module once through, with libopenmpt's default interpolation or
// the given filter length (1, 2, 4, 8: the show's mixers), all channels or
// one channel alone, the others muted.
Listening listen(const std::vector<uint8_t>& module_bytes, int interpolation = 0, int solo = all_channels);

}  // namespace tavir::music
