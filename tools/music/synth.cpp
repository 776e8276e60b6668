/*
 * Builds each instrument as a signal in doubles, then turns it into signed bytes through quantise.
 * One-shots pass through one_shot, which fades the tail first; looped instruments skip that fade,
 * since it would break the join, and instead fit whole cycles into the loop. Signals that can
 * leave -1..1 or fall short of it are normalised before quantising, while the kick and tom rely on
 * soft_clip for their ceiling. Oscillator phases, filter memory and noise state are local to one
 * call, so the makers can run in any order and repeat their bytes.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavir::music {
namespace {

// Period 214 gives about 16574 samples a second. Lengths and frequencies in the drum makers are
// worked out from this rate, so playing a drum at another note shifts both its pitch and its
// duration.
constexpr double drum_rate = paula_clock / 214.0;  // C-3
constexpr double hat_rate = paula_clock / 113.0;   // B-3, the highest note, for the brightest hats
constexpr double two_pi = 6.283185307179586;

// White noise from a 32-bit xorshift, in -1..1.
class Noise {
public:
    // The seed must not be zero: xorshift maps zero to itself, and next() would then return -1 for
    // ever. A fixed seed for each instrument keeps the noise the same on every run.
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// The cubic reaches 1 with slope 1.5 - 1.5 = 0 at x = 1, so it meets the flat part without a
// corner. Quiet signals gain up to 1.5 times: 0.5 becomes 0.5 * (1.5 - 0.125) = 0.6875.
double soft_clip(double x) {
    if (x >= 1.0) return 1.0;
    if (x <= -1.0) return -1.0;
    return x * (1.5 - 0.5 * x * x) ;
}

size_t samples_for(double seconds, double rate) {
    // Halving before floor makes the count even, so quantise has no byte to pad. The kick's 0.36 s
    // is 5966.7 samples, half of that floors to 2983, and the result is 5966.
    return static_cast<size_t>(std::floor(seconds * rate / 2.0)) * 2;
}

// Scales a signal so its largest magnitude is peak.
void normalise(std::vector<double>& signal, double peak) {
    double largest = 0.0;
    for (double v : signal) largest = std::max(largest, std::fabs(v));
    // A silent or empty signal stays as it is, which avoids dividing by zero.
    if (largest == 0.0) return;
    for (double& v : signal) v = v * (peak / largest);
}

// A short linear fade so a one-shot never ends on a click.
void fade_out(std::vector<double>& signal, size_t length) {
    // Keeps the index below from running under zero when the signal is shorter than the fade.
    length = std::min(length, signal.size());
    for (size_t i = 0; i < length; ++i) {
        // Counts back from the end: i = 0 silences the last sample, and with length 64 the
        // earliest faded sample keeps 63/64 of its level.
        signal[signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(length);
    }
}

// Takes the signal by value, so the fade works on a copy. The loop fields are left at the defaults
// of Sample.
Sample one_shot(const char* name, std::vector<double> signal) {
    fade_out(signal, 64);
    Sample s;
    s.name = name;
    s.data = quantise(signal);
    return s;
}

// Sum of harmonics 1..count with the given amplitudes, at a phase in cycles.
double additive(double phase, const std::vector<double>& amplitudes) {
    double v = 0.0;
    for (size_t k = 0; k < amplitudes.size(); ++k) {
        // Index k holds harmonic k + 1. Callers keep the highest harmonic below half the samples
        // in a cycle, or it would fold back as a false lower tone.
        if (amplitudes[k] != 0.0) v += amplitudes[k] * sine_turns(phase * static_cast<double>(k + 1));
    }
    return v;
}

}  // namespace

double playback_rate(int period) { return paula_clock / static_cast<double>(period); }

double sine_turns(double turns) {
    double r = turns - std::floor(turns);  // 0..1
    // Fold onto -1/4..1/4 of a turn, where the series converges fast.
    if (r > 0.75) r -= 1.0;
    else if (r > 0.25) r = 0.5 - r;
    // Here r lies in -1/4..1/4 and x within a quarter turn of zero. Both 0.7 and 0.8 turns fold to
    // -0.2, as their sines are equal.
    const double x = r * two_pi;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 8; ++n) {
        // Each term comes from the one before, so no factorial is computed. After n = 8 the sum
        // ends at x^17 / 17!, and at a quarter turn the first term left out is about 4e-14.
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double exp_plain(double x) {
    // exp(x) = exp(x / 1024)^1024, the small power from its series.
    const double y = x / 1024.0;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        term = term * y / static_cast<double>(n);
        sum += term;
    }
    // Ten squarings raise the sum to the power 2^10 = 1024, undoing the division above.
    for (int i = 0; i < 10; ++i) sum = sum * sum;
    return sum;
}

std::vector<int8_t> quantise(const std::vector<double>& signal) {
    std::vector<int8_t> out;
    out.reserve(signal.size() + 1);
    for (double v : signal) {
        // Tested before the clamp, because std::clamp lets a NaN through and converting that to
        // int8_t is undefined.
        if (!std::isfinite(v)) throw std::domain_error("synthesised signal is not finite");
        // Rounds to the nearest step, halves upwards: 1.0 gives 127, -1.0 gives -127 and 0.5 gives
        // 64. The clamp must precede the cast, since an out-of-range double has no defined int8_t
        // value.
        const double scaled = std::floor(v * 127.0 + 0.5);
        out.push_back(static_cast<int8_t>(std::clamp(scaled, -128.0, 127.0)));
    }
    // A module stores sample lengths in 16-bit words, so an odd byte could not be counted.
    if (out.size() % 2 != 0) out.push_back(0);
    return out;
}

Sample make_kick() {
    std::vector<double> s(samples_for(0.36, drum_rate));
    // The sine starts at phase 0 and swells over its first millisecond, so
    // the kick does not click in; its tail settles at 52 Hz and dies sooner.
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / drum_rate;
        // The pitch starts at 52 + 125 + 420 = 597 Hz; the 420 Hz part is gone within a few
        // milliseconds and the 125 Hz part follows more slowly.
        const double freq = 52.0 + 125.0 * exp_plain(-t / 0.032) + 420.0 * exp_plain(-t / 0.0035);
        const double body = sine_turns(phase) * exp_plain(-t / 0.15);
        // The phase adds up step by step because the frequency moves; freq * t would bend the
        // pitch wrongly. Advancing after the sine is read makes the first sample zero.
        phase += freq / drum_rate;
        s[i] = soft_clip(1.35 * body) * std::min(1.0, t / 0.001);
    }
    return one_shot("kick", s);
}

Sample make_snare() {
    std::vector<double> s(samples_for(0.28, drum_rate));
    Noise noise(0x5EED5A1u);
    double phase_low = 0.0;
    double phase_high = 0.0;
    double previous = 0.0;
    double lowpassed = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / drum_rate;
        // Falls from 235 Hz to 175 Hz, while the upper tone stays at 330 Hz and dies sooner.
        phase_low += (175.0 + 60.0 * exp_plain(-t / 0.015)) / drum_rate;
        phase_high += 330.0 / drum_rate;
        const double tone = 0.55 * sine_turns(phase_low) * exp_plain(-t / 0.045) +
                            0.25 * sine_turns(phase_high) * exp_plain(-t / 0.03);
        const double white = noise.next();
        // The difference of neighbouring samples weakens low frequencies and can span -2..2. The
        // one-pole filter after it moves 80% of the way to each new value, rounding off the very
        // top.
        const double bright = white - previous;  // tilt the noise upwards
        previous = white;
        lowpassed += 0.8 * (bright - lowpassed);
        const double rattle = 1.0 * lowpassed * exp_plain(-t / 0.07);
        s[i] = soft_clip(1.2 * (tone + rattle)) * std::min(1.0, t / 0.001);
    }
    // Clipping bounds the peak at 1 but does not bring it there, so the drum is scaled to full
    // range afterwards.
    normalise(s, 1.0);
    return one_shot("snare", s);
}

namespace {

std::vector<double> hat_signal(double seconds, double decay, uint32_t seed) {
    std::vector<double> s(samples_for(seconds, hat_rate));
    Noise noise(seed);
    double previous = 0.0;
    double previous_high = 0.0;
    // Detuned squares give the metallic edge noise alone lacks.
    const double metal[] = {1267.0, 1831.0, 2399.0, 3061.0, 3511.0, 4177.0};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / hat_rate;
        const double white = noise.next();
        double ring = 0.0;
        // The two floors differ by 0 in the first half of a cycle and by 1 in the second, which
        // makes a square of +0.5 and -0.5. At 3.2 cycles it is 6 - 6 = 0, at 3.7 it is 7 - 6 = 1.
        for (double f : metal) ring += std::floor(t * f * 2.0) - 2.0 * std::floor(t * f) == 0.0 ? 0.5 : -0.5;
        const double mix = 0.7 * white + 0.25 * ring;
        const double high = mix - previous;
        previous = mix;
        // A second, milder high-pass on top of the first difference. It needs the previous
        // difference, not the previous mix, so the two memories are kept apart.
        const double higher = high - 0.4 * previous_high;
        previous_high = high;
        const double attack = std::min(1.0, t / 0.0008);
        s[i] = higher * attack * exp_plain(-t / decay);
    }
    normalise(s, 1.0);
    return s;
}

}  // namespace

Sample make_closed_hat() { return one_shot("closed hat", hat_signal(0.07, 0.014, 0xC105EDu)); }
Sample make_open_hat() { return one_shot("open hat", hat_signal(0.38, 0.1, 0x0BE7A7u)); }

Sample make_crash() {
    std::vector<double> s(samples_for(1.7, drum_rate));
    Noise noise(0xC3A54u);
    double previous = 0.0;
    double smooth = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / drum_rate;
        const double white = noise.next();
        const double high = white - previous;
        previous = white;
        smooth += 0.7 * (high - smooth);
        const double attack = std::min(1.0, t / 0.002);
        // Two decays add up: a quarter of the level drops within 80 ms as the strike, the rest
        // rings with a half-second constant. About 2.5% is left at 1.7 s for the fade in one_shot
        // to close.
        s[i] = smooth * attack * (0.75 * exp_plain(-t / 0.5) + 0.25 * exp_plain(-t / 0.08));
    }
    normalise(s, 1.0);
    return one_shot("crash", s);
}

Sample make_tom() {
    std::vector<double> s(samples_for(0.34, drum_rate));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / drum_rate;
        // Needs no attack ramp, as the phase is zero at the first sample and the pitch starts at a
        // low 168 Hz.
        s[i] = soft_clip(1.2 * sine_turns(phase) * exp_plain(-t / 0.13));
        phase += (98.0 + 70.0 * exp_plain(-t / 0.05)) / drum_rate;
    }
    return one_shot("tom", s);
}

Sample make_sweep(bool rising) {
    std::vector<double> s(samples_for(rising ? 2.6 : 3.2, drum_rate));
    Noise noise(rising ? 0x215E5u : 0xFA115u);
    // A zero-delay state-variable band-pass, stable at every cutoff.
    constexpr double damping = 0.7;
    double ic1 = 0.0;
    double ic2 = 0.0;
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = static_cast<double>(i) / n;  // 0..1 through the sweep
        const double along = rising ? x : 1.0 - x;
        const double cutoff = 250.0 * exp_plain(along * 3.2);  // 250 Hz .. 6 kHz
        const double half_turns = cutoff / (2.0 * drum_rate);
        // The cosine is the sine a quarter turn ahead. It would reach zero at half the sample
        // rate, but the cutoff peaks near 6.1 kHz, or 0.185 half turns, so the division holds.
        const double g = sine_turns(half_turns) / sine_turns(half_turns + 0.25);  // tan(pi fc / rate)
        const double a1 = 1.0 / (1.0 + g * (g + damping));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = noise.next() - ic2;
        const double band = a1 * ic1 + a2 * v3;
        const double low = ic2 + a2 * ic1 + a3 * v3;
        // Both filter memories change only after band and low are known, since low still needs the
        // old ic1.
        ic1 = 2.0 * band - ic1;
        ic2 = 2.0 * low - ic2;
        // A rise grows from 0.15 to nearly full level and is cut off by the short fade in
        // one_shot; a fall swells over its first fortieth, 80 ms, then dies away.
        const double level = rising ? 0.15 + 0.85 * x * x : (1.0 - x) * (1.0 - x) * std::min(1.0, x * 40.0);
        s[i] = band * level * std::min(1.0, static_cast<double>(i) / drum_rate / 0.001);
    }
    normalise(s, 1.0);
    return one_shot(rising ? "noise rise" : "noise fall", s);
}

Sample make_bass() {
    constexpr int cycle = 128;
    constexpr int attack_cycles = 24;
    constexpr int head = cycle * attack_cycles;
    std::vector<double> s(head + cycle);
    std::vector<double> amplitudes(40);
    for (size_t i = 0; i < s.size(); ++i) {
        // x reaches 1 exactly at head, so brightness and level stand still through the last cycle.
        // That makes the loop repeat without a step.
        const double x = std::min(1.0, static_cast<double>(i) / head);
        const double fall = (1.0 - x) * (1.0 - x) * (1.0 - x);
        const double cutoff = 3.5 + 18.0 * fall;
        for (size_t k = 0; k < amplitudes.size(); ++k) {
            const double h = static_cast<double>(k + 1);
            const double r = h / cutoff;
            const double odd = (k % 2 == 0) ? 1.0 : 0.6;  // halfway between saw and square
            // The cutoff is counted in harmonics, falling from 21.5 to 3.5. In the loop harmonic 7
            // has r = 2 and is divided by a further 17.
            amplitudes[k] = odd / h / (1.0 + r * r * r * r);
        }
        // The amplitudes are rebuilt for each sample, so this factor does not pile up.
        amplitudes[0] *= 0.6;  // a thinner fundamental, the weight carried by the second harmonic
        const double level = 0.78 + 0.22 * fall;
        s[i] = level * additive(static_cast<double>(i) / cycle, amplitudes);
    }
    normalise(s, 1.0);
    Sample out;
    out.name = "bass";
    out.data = quantise(s);
    // head is 24 whole cycles, so the loop enters at phase zero.
    out.loop_start = head;
    out.loop_length = cycle;
    return out;
}

Sample make_lead(int cycle) {
    // Enough cycles that the chorus beats slowly even on the top notes.
    const int cycles = cycle == 32 ? 128 : 160;
    const size_t length = static_cast<size_t>(cycle * cycles);
    // Stops one below half the cycle: 15 harmonics for 32 samples. The faster oscillator still
    // fits, its top at 15 * 129 = 1935 cycles against a limit of 2048.
    const int harmonics = cycle / 2 - 1;
    std::vector<double> s(length);
    std::vector<double> saw(static_cast<size_t>(harmonics));
    std::vector<double> square(static_cast<size_t>(harmonics));
    for (int k = 1; k <= harmonics; ++k) {
        const double h = static_cast<double>(k);
        const double soften = 1.0 / (1.0 + h * h / 320.0);
        saw[static_cast<size_t>(k - 1)] = soften / h;
        square[static_cast<size_t>(k - 1)] = k % 2 == 1 ? soften / h : 0.0;
    }
    for (size_t i = 0; i < length; ++i) {
        // Runs over the whole loop, in which each oscillator completes a whole number of cycles,
        // such as 128 and 129, so both meet their own start at the join.
        const double x = static_cast<double>(i) / static_cast<double>(length);
        // One cycle more in the second oscillator: at A5 the pair beats about 7 times a second.
        s[i] = 0.6 * additive(x * cycles, saw) + 0.45 * additive(x * (cycles + 1), square);
    }
    normalise(s, 1.0);
    Sample out;
    out.name = cycle == 32 ? "lead" : "lead high";
    out.data = quantise(s);
    out.loop_start = 0;
    out.loop_length = static_cast<uint32_t>(length);
    return out;
}

Sample make_soft_lead() {
    constexpr int cycle = 32;
    constexpr int cycles = 128;
    constexpr size_t length = cycle * cycles;
    std::vector<double> s(length);
    const std::vector<double> voice = {1.0, 0.34, 0.2, 0.13, 0.1, 0.08, 0.06, 0.05, 0.04, 0.03, 0.025, 0.02};
    for (size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length);
        // The same twelve harmonics sound twice, the second set quieter and one cycle faster over
        // the loop. The top one makes 12 * 129 = 1548 cycles, below half of 4096.
        s[i] = additive(x * cycles, voice) + 0.35 * additive(x * (cycles + 1), voice);
    }
    normalise(s, 1.0);
    Sample out;
    out.name = "soft lead";
    out.data = quantise(s);
    out.loop_length = length;
    return out;
}

Sample make_pulse() {
    constexpr int cycle = 32;
    std::vector<double> amplitudes(15);
    for (size_t k = 0; k < amplitudes.size(); ++k) {
        const double h = static_cast<double>(k + 1);
        // The Fourier weights of a pulse, sin(pi * h * duty) / h, with a gentle roll-off. At 25%
        // duty harmonics 4, 8 and 12 come out as zero.
        amplitudes[k] = sine_turns(h * 0.125) / h / (1.0 + h * h / 160.0);  // 25% duty
    }
    std::vector<double> s(cycle * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = additive(static_cast<double>(i) / cycle, amplitudes);
    normalise(s, 1.0);
    Sample out;
    out.name = "pulse";
    out.data = quantise(s);
    out.loop_length = static_cast<uint32_t>(s.size());
    return out;
}

Sample make_bell() {
    constexpr double cycle = 32.0;
    const double rate = playback_rate(428);
    std::vector<double> s(samples_for(1.1, rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = static_cast<double>(i) / cycle;
        const double index = 0.25 + 2.2 * exp_plain(-t / 0.09);
        // Phase modulation by a sine at twice the pitch. index is in radians, hence the division
        // into turns; it falls from 2.45 to 0.25, so a bright strike mellows into a nearly pure
        // tone.
        const double carrier = sine_turns(p + index / two_pi * sine_turns(2.0 * p));
        const double shimmer = 0.3 * sine_turns(4.0 * p) * exp_plain(-t / 0.08) + 0.12 * sine_turns(7.0 * p) * exp_plain(-t / 0.04);
        s[i] = (carrier + shimmer) * exp_plain(-t / 0.32) * std::min(1.0, t / 0.002);
    }
    normalise(s, 1.0);
    return one_shot("bell", s);
}

Sample make_pad(ChordQuality quality) {
    // Cycles of each voice over one loop of 2560 samples: the root has 80
    // (a 32-sample cycle) and the sub-octave 40; each upper voice has a twin
    // one cycle faster, for a slow chorus.
    constexpr size_t loop = 2560;
    constexpr size_t head = loop * 3;
    std::vector<int> voices = {80, 120, 160};
    const char* name = "pad major";
    switch (quality) {
    // Intervals are ratios to the root's 80 cycles: 100 is a major third (5/4), 96 a minor third
    // (6/5), 150 a major seventh (15/8) and 144 a minor seventh (9/5). Whole numbers keep the loop
    // closed.
    case ChordQuality::major: voices.push_back(100); break;
    case ChordQuality::minor: voices.push_back(96); name = "pad minor"; break;
    case ChordQuality::major_seventh: voices.push_back(100); voices.push_back(150); name = "pad major 7"; break;
    case ChordQuality::minor_seventh: voices.push_back(96); voices.push_back(144); name = "pad minor 7"; break;
    }
    std::vector<double> s(head + loop);
    for (size_t i = 0; i < s.size(); ++i) {
        // The waveform restarts every 2560 samples, so the three loops of the head lead into the
        // looped part in phase.
        const double x = static_cast<double>(i % loop) / static_cast<double>(loop);
        double v = 0.7 * sine_turns(x * 40.0);
        for (int c : voices) {
            for (int twin = 0; twin < 2; ++twin) {
                const double cycles = static_cast<double>(c + twin);
                // Stops at 1075 cycles a loop, short of the 1280 that 2560 samples can carry. The
                // root at 80 cycles gets 13 harmonics, higher voices fewer.
                for (int h = 1; cycles * h < 0.42 * loop; ++h) {
                    const double hh = static_cast<double>(h);
                    v += 0.5 / hh / (1.0 + hh * hh / 80.0) * sine_turns(x * cycles * hh);
                }
            }
        }
        // Reaches 1 where the loop begins, so the swell is never repeated. The curve in the next
        // line starts and ends with zero slope.
        const double rise = std::min(1.0, static_cast<double>(i) / head);
        s[i] = v * rise * rise * (3.0 - 2.0 * rise);
    }
    normalise(s, 1.0);
    Sample out;
    out.name = name;
    out.data = quantise(s);
    out.loop_start = head;
    out.loop_length = loop;
    return out;
}

}  // namespace tavir::music
