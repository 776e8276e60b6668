// tavir-compose: writes the show's module, or renders a module to WAV for measuring.
//
//   tavir-compose --out FILE             the composed module, byte for byte the same each run
//   tavir-compose --wav FILE [--module M] [--interpolation N]
//                                        M (default: the composed module) through libopenmpt at
//                                        44100 Hz, 16-bit stereo, default settings or the given
//                                        interpolation filter length (1, 2, 4, 8: the show's mixers)
//   tavir-compose --plan                 the sections with their tempos and start times
#include <libopenmpt/libopenmpt.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mod_format.hpp"
#include "score.hpp"

namespace {

constexpr int wav_rate = 44100;

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "tavir-compose: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::vector<uint8_t> render_wav(const std::vector<uint8_t>& module_bytes, int interpolation) {
    openmpt::module module(module_bytes);
    if (interpolation > 0) module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, interpolation);
    std::vector<int16_t> pcm;
    std::vector<int16_t> block(2 * 4096);
    for (;;) {
        const size_t frames = module.read_interleaved_stereo(wav_rate, 4096, block.data());
        if (frames == 0) break;
        pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    }
    std::vector<uint8_t> out;
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put_le(out, 36 + data_bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 2, 2);
    put_le(out, wav_rate, 4);
    put_le(out, wav_rate * 4, 4);
    put_le(out, 4, 2);
    put_le(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_le(out, data_bytes, 4);
    for (int16_t v : pcm) put_le(out, static_cast<uint16_t>(v), 2);
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: tavir-compose --out FILE | --wav FILE [--module MODULE] [--interpolation N] | --plan\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_path;
    std::string wav_path;
    std::string module_path;
    bool plan = false;
    int interpolation = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plan") plan = true;
        else if (i + 1 < argc && arg == "--out") out_path = argv[++i];
        else if (i + 1 < argc && arg == "--wav") wav_path = argv[++i];
        else if (i + 1 < argc && arg == "--module") module_path = argv[++i];
        else if (i + 1 < argc && arg == "--interpolation") interpolation = std::atoi(argv[++i]);
        else return usage();
    }
    if (out_path.empty() && wav_path.empty() && !plan) return usage();
    try {
        const tavir::music::Composition composition = tavir::music::compose();
        const std::vector<uint8_t> bytes = tavir::music::write_mod(composition.module);
        if (plan) {
            // Where libopenmpt, mixing at 44100 Hz, places each section.
            openmpt::module played(bytes);
            std::vector<int16_t> warm_up(2 * 64);
            played.read_interleaved_stereo(wav_rate, 64, warm_up.data());
            double start = 0.0;
            for (size_t i = 0; i < composition.sections.size(); ++i) {
                const tavir::music::Section& s = composition.sections[i];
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
        if (!out_path.empty() && !write_file(out_path, bytes)) return 1;
        if (!wav_path.empty()) {
            std::vector<uint8_t> source = bytes;
            if (!module_path.empty()) {
                std::ifstream file(module_path, std::ios::binary);
                if (!file) {
                    std::fprintf(stderr, "tavir-compose: cannot read %s: %s\n", module_path.c_str(),
                                 std::strerror(errno));
                    return 1;
                }
                source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
            if (!write_file(wav_path, render_wav(source, interpolation))) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavir-compose: %s\n", e.what());
        return 1;
    }
    return 0;
}
