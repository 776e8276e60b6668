/*
 * Plays a module once through libopenmpt and reduces it to sums per slice, so that level, width
 * and band shares over a stretch of time can be asked for later without playing it again. listen
 * pushes one entry to each per-slice vector for every block it reads, so an index means the same
 * slice in all of them. The queries turn seconds into slice indices with slice_at, add up a
 * half-open range cut to the data's end, and form a ratio from the totals. A range that holds no
 * slices gives 0/0, a NaN, from the ratio queries.
 */
#include "listening.hpp"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace tavir::music {
namespace {

struct Sums {
    double left = 0.0;
    double right = 0.0;
    double cross = 0.0;
    double frames = 0.0;
};

// 4096 points at 44100 Hz: bins 10.8 Hz apart, fine enough to split at 100 Hz.
constexpr size_t transform_size = 4096;
static_assert(transform_size <= Listening::slice_frames);

// In-place forward transform, not scaled. The size must be a power of two, since both stages halve
// or double their way through it.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        // Adds one to j with its bits mirrored, carrying downwards from the top bit: for n = 8, j
        // runs 4, 2, 6. The i < j test swaps a pair once; without it the second visit would undo
        // the swap.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double turn = -2.0 * 3.141592653589793 / static_cast<double>(len);
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k) {
                // Computed afresh for each k, since multiplying a running factor would pile up
                // rounding error.
                const std::complex<double> w = std::polar(1.0, turn * static_cast<double>(k));
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
    }
}

struct Bands {
    double total = 0.0;
    double low = 0.0;
    double presence = 0.0;
};

// Power of the mid signal of a block's first transform_size frames, by band.
Bands bands(const float* stereo) {
    std::vector<std::complex<double>> a(transform_size);
    for (size_t i = 0; i < transform_size; ++i) {
        // The window falls to zero at the edges, so strong bass leaks less into the other bands.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * static_cast<double>(i) / transform_size);
        a[i] = hann * 0.5 * (static_cast<double>(stereo[2 * i]) + stereo[2 * i + 1]);
    }
    fft(a);
    Bands b;
    // Bin 0, the constant offset, is left out, and the bins above the half mirror those below for
    // real input. At 44100 Hz bin 9 (96.9 Hz) is the last in low, and presence takes bins 186 to
    // 743.
    for (size_t k = 1; k <= transform_size / 2; ++k) {
        const double hz = static_cast<double>(k) * mixing_rate / transform_size;
        const double power = std::norm(a[k]);
        b.total += power;
        if (hz < 100.0) b.low += power;
        if (hz >= 2000.0 && hz < 8000.0) b.presence += power;
    }
    return b;
}


// The slice that starts nearest to a time, so that 7.0 s is slice 70 however 0.1 rounds.
size_t slice_at(double seconds) {
    // Negative times give slice 0. Ranges that share a boundary share its rounded index, so no
    // slice is counted twice or lost between them.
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
    // Both indices are unsigned, so they are compared before subtracting; a reversed range would
    // otherwise wrap to a huge count.
    s.frames = static_cast<double>(last > first ? last - first : 0) * Listening::slice_frames;
    return s;
}

double band_share_db(const Listening& l, const std::vector<double>& band, double from, double to) {
    const size_t first = slice_at(from);
    const size_t last = std::min(band.size(), slice_at(to));
    double part = 0.0;
    double total = 0.0;
    for (size_t i = first; i < last; ++i) {
        part += band[i];
        total += l.band_total[i];
    }
    return 10.0 * std::log10(part / total);
}

}  // namespace

double Listening::rms_db(double from, double to) const {
    const Sums s = sums(*this, from, to);
    // Twice the frames, because two channels are summed: 0.5 held on both sides gives 0.25, or
    // -6.0 dB, and on one side alone 0.125, or -9.0 dB. Silence gives minus infinity.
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

double Listening::low_share_db(double from, double to) const {
    return band_share_db(*this, band_low, from, to);
}

double Listening::presence_share_db(double from, double to) const {
    return band_share_db(*this, band_presence, from, to);
}

double Listening::side_below_mid_db(double from, double to) const {
    const Sums s = sums(*this, from, to);
    // Expands (L+R)² and (L-R)²; the quarter from halving both signals cancels. With R at half of
    // L, the sums 1, 0.25 and 0.5 give 2.25 / 0.25 = 9, or 9.5 dB.
    return 10.0 * std::log10((s.left + s.right + 2.0 * s.cross) / (s.left + s.right - 2.0 * s.cross));
}

Listening listen(const std::vector<uint8_t>& module_bytes, int interpolation, int solo) {
    openmpt::module_ext mod(module_bytes);
    if (solo != all_channels) {
        // Muting is reached through the extension interface, which is why the module is opened as
        // module_ext.
        auto* interactive = static_cast<openmpt::ext::interactive*>(mod.get_interface(openmpt::ext::interactive_id));
        for (int ch = 0; ch < mod.get_num_channels(); ++ch) interactive->set_channel_mute_status(ch, ch != solo);
    }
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
        // A last block too short to transform still gets entries, zeros, which keep the indices
        // aligned and add nothing to either side of a band's share.
        if (got >= transform_size) {
            const Bands b = bands(block.data());
            out.band_total.push_back(b.total);
            out.band_low.push_back(b.low);
            out.band_presence.push_back(b.presence);
        } else {
            out.band_total.push_back(0.0);
            out.band_low.push_back(0.0);
            out.band_presence.push_back(0.0);
        }
        out.peak = std::max(out.peak, p);
        frames += got;
    }
    out.seconds = static_cast<double>(frames) / mixing_rate;
    return out;
}

}  // namespace tavir::music
