// tavir-compose: writes the show's module, or renders a module to WAV for measuring.
//
//   tavir-compose --out FILE             the composed module, byte for byte the same each run
//   tavir-compose --wav FILE [--module M] [--interpolation N]
//                                        M (default: the composed module) through libopenmpt at
//                                        44100 Hz, 16-bit stereo, default settings or the given
//                                        interpolation filter length (1, 2, 4, 8: the show's mixers)
//   tavir-compose --plan                 the sections with their tempos and start times
//   tavir-compose --measure [--module M] level, stereo width, spectrum bands and peaks of M (default:
//                                        the composed module): each section, 10-s windows, every
//                                        mixer, and each channel soloed: its sides and the chords
//                                        against the lead
//   --wav FILE --solo N                  the WAV of channel N alone (0 drums, 1 chords, 2 lead, 3 bass)
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "listening.hpp"
#include "mod_format.hpp"
#include "score.hpp"

namespace {

// The rate at which both the WAV and the section starts printed by --plan are worked out, so the
// two can be compared.
constexpr int wav_rate = 44100;

// Appends the lowest bytes of value, least significant first, as WAV headers and samples store
// them. 44100 is 0xAC44, so four bytes come out as 44 AC 00 00, and the cast drops the higher bits
// at each step.
void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Replaces the file at path. An open that fails leaves the stream in a failed state and the write
// then does nothing, so the one check below covers both errors. The caller only has to turn false
// into an exit code.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "tavir-compose: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Plays the module from start to end into memory, then puts a 44-byte header before the samples.
// The data length must be known before the header can be written, which is why nothing is output
// while playing. Muting and interpolation are set before the first read so that they hold from the
// first frame.
std::vector<uint8_t> render_wav(const std::vector<uint8_t>& module_bytes, int interpolation, int solo) {
    // The extended module class is needed because plain openmpt::module does not offer the
    // interactive interface that mutes channels.
    openmpt::module_ext module(module_bytes);
    if (solo != tavir::music::all_channels) {
        auto* interactive = static_cast<openmpt::ext::interactive*>(module.get_interface(openmpt::ext::interactive_id));
        // Mutes each channel except the chosen one: solo 2 silences 0, 1 and 3.
        for (int ch = 0; ch < module.get_num_channels(); ++ch) interactive->set_channel_mute_status(ch, ch != solo);
    }
    // With 0 the parameter is left alone and libopenmpt uses its own default filter.
    if (interpolation > 0) module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, interpolation);
    std::vector<int16_t> pcm;
    std::vector<int16_t> block(2 * 4096);
    // The song does not repeat by default, so a read of 0 frames marks its end.
    for (;;) {
        const size_t frames = module.read_interleaved_stereo(wav_rate, 4096, block.data());
        if (frames == 0) break;
        // The count is in frames of two samples, and the last block may be short, so only the
        // filled part is kept: 1000 frames append 2000 values.
        pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    }
    std::vector<uint8_t> out;
    // pcm holds left and right values in turn, two bytes each: one second is 44100 frames, 88200
    // values, 176400 bytes.
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // chunk's head, then the samples.
    put_le(out, 36 + data_bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 2, 2);
    put_le(out, wav_rate, 4);
    // Bytes per second, at 4 bytes a frame: 2 channels of 2 bytes. The next field is that frame
    // size, and the one after it the bits per sample.
    put_le(out, wav_rate * 4, 4);
    put_le(out, 4, 2);
    put_le(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, data_bytes, 4);
    for (int16_t v : pcm) put_le(out, static_cast<uint16_t>(v), 2);
    return out;
}

// The figures the music is judged by: level and width per section and per
// 10-s window, the loudest and quietest windows of the show's middle, and
// the peak under each of the show's interpolation filters.
void measure(const std::vector<uint8_t>& module_bytes, const tavir::music::Composition& composition) {
    using tavir::music::Listening;
    const Listening l = tavir::music::listen(module_bytes);
    std::printf("length %.3f s, peak %.4f, level %.2f dBFS (left %.2f, right %.2f), correlation %.3f, side %.1f dB "
                "below mid, below 100 Hz %.1f dB, 2-8 kHz %.1f dB of the whole\n",
                l.seconds, l.peak, l.rms_db(0.0, l.seconds), l.channel_rms_db(0, 0.0, l.seconds),
                l.channel_rms_db(1, 0.0, l.seconds), l.correlation(0.0, l.seconds), l.side_below_mid_db(0.0, l.seconds),
                l.low_share_db(0.0, l.seconds), l.presence_share_db(0.0, l.seconds));
    std::vector<Listening> solo;
    // Pushed in channel order, so solo[ch] is channel ch alone. Each entry plays the whole module
    // again; with the full mix above and the four filters at the end, measuring takes nine passes.
    for (int ch = 0; ch < tavir::music::channel_count; ++ch) solo.push_back(tavir::music::listen(module_bytes, 0, ch));
    std::printf("channels alone over the show, left minus right:");
    for (int ch = 0; ch < tavir::music::channel_count; ++ch)
        std::printf("  %s %+.1f dB", tavir::music::channel_names[ch],
                    solo[ch].channel_rms_db(0, 0.0, l.seconds) - solo[ch].channel_rms_db(1, 0.0, l.seconds));
    std::printf("\n");
    // Each channel alone in 2-s windows where it plays: how far to a side, and
    // how often it crosses the middle (a window within 0.5 dB of it is neither side).
    for (int ch = 0; ch < tavir::music::channel_count; ++ch) {
        // Both start beyond any real difference, so the first window counted sets them both.
        double least = 1e9, most = -1e9;
        int side = 0, changes = 0, windows = 0;
        // Only whole windows count; a remainder under 2 s at the end is left out.
        for (double from = 0.0; from + 2.0 <= l.seconds; from += 2.0) {
            // Near silence the ratio of the sides says nothing about where the channel sits, so
            // such windows count for neither the range nor the changes.
            if (solo[ch].rms_db(from, from + 2.0) < -50.0) continue;
            const double lr = solo[ch].channel_rms_db(0, from, from + 2.0) - solo[ch].channel_rms_db(1, from, from + 2.0);
            least = std::min(least, lr);
            most = std::max(most, lr);
            ++windows;
            const int now = lr > 0.5 ? 1 : lr < -0.5 ? -1 : 0;
            // A window in the middle leaves side as it was, so +1.2, +0.3, -0.8 dB is one change,
            // and the first window off the middle is none.
            if (now != 0 && side != 0 && now != side) ++changes;
            if (now != 0) side = now;
        }
        std::printf("%s alone, %d 2-s windows: left minus right %+.1f..%+.1f dB, %d changes of side\n",
                    tavir::music::channel_names[ch], windows, least, most, changes);
    }
    // Section bounds are summed from the composition's rows and tempos, not asked of the player.
    // They stay those of the composed song when the bytes measured come from --module.
    double start = 0.0;
    for (const tavir::music::Section& s : composition.sections) {
        // The row length as played, with whole samples per tick, keeps the bounds in step with the
        // sound; nominal row lengths would drift further with each section.
        const double end = start + s.rows * tavir::music::played_row_seconds(s.tempo);
        std::printf("%-16s %7.2f..%7.2f s  %6.2f dBFS  peak %.3f  correlation %.3f  <100 Hz %5.1f  2-8 kHz %5.1f dB\n",
                    s.name, start, end, l.rms_db(start, end), l.peak_in(start, end), l.correlation(start, end),
                    l.low_share_db(start, end), l.presence_share_db(start, end));
        // The gap is lead minus chords, positive when the lead is louder.
        std::printf("%-16s chords %6.1f  lead %6.1f dBFS, gap %5.1f dB; left minus right:", "", 
                    solo[tavir::music::chord_channel].rms_db(start, end), solo[tavir::music::lead_channel].rms_db(start, end),
                    solo[tavir::music::lead_channel].rms_db(start, end) - solo[tavir::music::chord_channel].rms_db(start, end));
        for (int ch = 0; ch < tavir::music::channel_count; ++ch)
            std::printf(" %s %+.1f", tavir::music::channel_names[ch],
                        solo[ch].channel_rms_db(0, start, end) - solo[ch].channel_rms_db(1, start, end));
        std::printf("\n");
        start = end;
    }
    // Windows follow on without overlap, and the last may reach past the end: a 125 s module gets
    // 13, the last from 120 s.
    for (double from = 0.0; from < l.seconds; from += 10.0)
        std::printf("window %5.0f s  %6.2f dBFS  correlation %.3f\n", from, l.rms_db(from, from + 10.0),
                    l.correlation(from, from + 10.0));
    // Sliding 10-s windows over the middle of the show, a second apart.
    double loudest = -1e9, quietest = 1e9, loudest_at = 0.0, quietest_at = 0.0;
    // The last window starts at 110 s, which makes 91 of them. On equal levels the earlier window
    // is kept, as the comparisons are strict.
    for (double from = 20.0; from + 10.0 <= 120.0; from += 1.0) {
        const double level = l.rms_db(from, from + 10.0);
        if (level > loudest) { loudest = level; loudest_at = from; }
        if (level < quietest) { quietest = level; quietest_at = from; }
    }
    std::printf("middle 20..120 s: loudest %.2f dBFS at %.0f..%.0f s, quietest %.2f dBFS at %.0f..%.0f s, span %.2f dB\n",
                loudest, loudest_at, loudest_at + 10.0, quietest, quietest_at, quietest_at + 10.0,
                loudest - quietest);
    for (int length : {1, 2, 4, 8})
        std::printf("filter length %d: peak %.4f\n", length, tavir::music::listen(module_bytes, length).peak);
}

// Returns 2 for a bad command line, so that main's 1 is left for work that failed.
int usage() {
    std::fprintf(stderr, "usage: tavir-compose --out FILE | --wav FILE [--module MODULE] [--interpolation N] [--solo CHANNEL] | --plan | --measure [--module MODULE]\n");
    return 2;
}

}  // namespace

// Parses the options, composes the song, then carries out whichever actions were asked for, in the
// fixed order plan, out, wav, measure, whatever their order on the command line. Several may be
// combined in one run; the first that fails ends it with 1.
int main(int argc, char** argv) {
    std::string out_path;
    std::string wav_path;
    std::string module_path;
    bool plan = false;
    bool measuring = false;
    int interpolation = 0;
    int solo = tavir::music::all_channels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that takes a value matches only if another argument follows, so a trailing
        // --out ends in usage. Its value is consumed by ++i and not read as an option itself.
        if (arg == "--plan") plan = true;
        else if (arg == "--measure") measuring = true;
        else if (i + 1 < argc && arg == "--out") out_path = argv[++i];
        else if (i + 1 < argc && arg == "--wav") wav_path = argv[++i];
        else if (i + 1 < argc && arg == "--module") module_path = argv[++i];
        else if (i + 1 < argc && arg == "--interpolation") interpolation = std::atoi(argv[++i]);
        else if (i + 1 < argc && arg == "--solo") solo = std::atoi(argv[++i]);
        else return usage();
    }
    // --module, --interpolation and --solo only modify an action and are not enough alone.
    if (out_path.empty() && wav_path.empty() && !plan && !measuring) return usage();
    if (solo != tavir::music::all_channels && (solo < 0 || solo >= tavir::music::channel_count)) return usage();
    try {
        // Composed on every run, even with --module, because the plan and the measuring need its
        // sections. Composing and write_mod report faults by throwing, which the handler below
        // turns into a message and exit code 1.
        const tavir::music::Composition composition = tavir::music::compose();
        const std::vector<uint8_t> bytes = tavir::music::write_mod(composition.module);
        if (plan) {
            // Where libopenmpt, mixing at 44100 Hz, places each section.
            openmpt::module played(bytes);
            // Seeking and asking for the duration take no sample rate, so this short read gives
            // the module 44100 Hz first. The samples themselves are discarded.
            std::vector<int16_t> warm_up(2 * 64);
            played.read_interleaved_stereo(wav_rate, 64, warm_up.data());
            double start = 0.0;
            for (size_t i = 0; i < composition.sections.size(); ++i) {
                const tavir::music::Section& s = composition.sections[i];
                // Row 0 is right because each section begins a new pattern, and section_positions
                // holds its place in the order list. The seek returns the time reached, printed
                // beside the planned one.
                const double at = played.set_position_order_row(composition.section_positions[i], 0);
                std::printf("%-16s tick %5d  scene %7.3f s  planned %7.3f s  played %7.3f s  %3d rows at %3d BPM\n",
                            s.name, s.scene_tick, tavir::music::scene_seconds(s.scene_tick), start, at, s.rows,
                            s.tempo);
                start += s.rows * tavir::music::played_row_seconds(s.tempo);
            }
            std::printf("end %.3f s (libopenmpt: %.3f s), %d distinct patterns in %zu positions\n", start,
                        played.get_duration_seconds(), composition.distinct_patterns,
                        composition.module.order.size());
        }
        // --out always stores the composed module; a file given by --module affects only the WAV
        // and the measuring.
        if (!out_path.empty() && !write_file(out_path, bytes)) return 1;
        std::vector<uint8_t> source = bytes;
        if (!module_path.empty()) {
            std::ifstream file(module_path, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "tavir-compose: cannot read %s: %s\n", module_path.c_str(), std::strerror(errno));
                return 1;
            }
            // Replaces the composed bytes with the whole file, unchecked here; libopenmpt throws
            // if it cannot load them.
            source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        if (!wav_path.empty() && !write_file(wav_path, render_wav(source, interpolation, solo))) return 1;
        // The interpolation and solo options do not reach measure, which goes through the filters
        // and channels itself.
        if (measuring) measure(source, composition);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavir-compose: %s\n", e.what());
        return 1;
    }
    return 0;
}
