#include "listening.hpp"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>

namespace tavir::music {
namespace {

struct Sums {
    double left = 0.0;
    double right = 0.0;
    double cross = 0.0;
    double frames = 0.0;
};

// The slice that starts nearest to a time, so that 7.0 s is slice 70 however 0.1 rounds.
size_t slice_at(double seconds) {
    return static_cast<size_t>(std::max(0L, std::lround(seconds / Listening::slice_seconds)));
}

Sums sums(const Listening& l, double from, double to) {
    const size_t first = slice_at(from);
    const size_t last = std::min(l.left.size(), slice_at(to));
    Sums s;
    for (size_t i = first; i < last; ++i) {
        s.left += l.left[i];
        s.right += l.right[i];
        s.cross += l.cross[i];
    }
    s.frames = static_cast<double>(last > first ? last - first : 0) * Listening::slice_frames;
    return s;
}

}  // namespace

double Listening::rms_db(double from, double to) const {
    const Sums s = sums(*this, from, to);
    return 10.0 * std::log10((s.left + s.right) / (2.0 * s.frames));
}

float Listening::peak_in(double from, double to) const {
    float p = 0.0f;
    for (size_t i = slice_at(from); i < std::min(peaks.size(), slice_at(to)); ++i) p = std::max(p, peaks[i]);
    return p;
}

double Listening::channel_rms_db(int channel, double from, double to) const {
    const Sums s = sums(*this, from, to);
    return 10.0 * std::log10((channel == 0 ? s.left : s.right) / s.frames);
}

double Listening::correlation(double from, double to) const {
    const Sums s = sums(*this, from, to);
    return s.cross / std::sqrt(s.left * s.right);
}

double Listening::side_below_mid_db(double from, double to) const {
    const Sums s = sums(*this, from, to);
    return 10.0 * std::log10((s.left + s.right + 2.0 * s.cross) / (s.left + s.right - 2.0 * s.cross));
}

Listening listen(const std::vector<uint8_t>& module_bytes, int interpolation) {
    openmpt::module mod(module_bytes);
    if (interpolation > 0) mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, interpolation);
    std::vector<float> block(2 * Listening::slice_frames);
    Listening out;
    size_t frames = 0;
    for (;;) {
        const size_t got = mod.read_interleaved_stereo(mixing_rate, Listening::slice_frames, block.data());
        if (got == 0) break;
        double l = 0.0;
        double r = 0.0;
        double c = 0.0;
        float p = 0.0f;
        for (size_t i = 0; i < got; ++i) {
            const double a = block[2 * i];
            const double b = block[2 * i + 1];
            p = std::max({p, std::fabs(block[2 * i]), std::fabs(block[2 * i + 1])});
            l += a * a;
            r += b * b;
            c += a * b;
        }
        out.left.push_back(l);
        out.right.push_back(r);
        out.cross.push_back(c);
        out.peaks.push_back(p);
        out.peak = std::max(out.peak, p);
        frames += got;
    }
    out.seconds = static_cast<double>(frames) / mixing_rate;
    return out;
}

}  // namespace tavir::music
