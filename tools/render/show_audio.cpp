#include "show_audio.hpp"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "show/timing.hpp"

namespace tavir::render {
namespace {

// The fade's volume is taken afresh for each block of 64 frames (1.45 ms at
// 44100 Hz, a fifth of a tick), so it follows the ramp to within one tick.
constexpr int block_frames = 64;

int64_t tick_at_sample(int64_t sample) {
    return sample * static_cast<int64_t>(counter_rate) /
           (static_cast<int64_t>(audio_rate) * static_cast<int64_t>(counts_per_tick));
}

void put_u32(std::FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put_u16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

bool render_show_audio(const std::string& module_path, int64_t end_tick, std::vector<int16_t>& samples,
                       std::string& error) {
    std::ifstream file(module_path, std::ios::binary);
    if (!file) {
        error = "cannot read the module " + module_path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        openmpt::module module(bytes);
        const int64_t total_frames =
            (end_tick * static_cast<int64_t>(counts_per_tick) * audio_rate + counter_rate - 1) / counter_rate;
        samples.assign(static_cast<size_t>(total_frames) * 2, 0);
        std::vector<float> block(block_frames * 2);
        const int start_volume = master_volume_max;
        bool ended = false;
        for (int64_t frame = 0; frame < total_frames && !ended; frame += block_frames) {
            const int64_t count = std::min<int64_t>(block_frames, total_frames - frame);
            const size_t got = module.read_interleaved_stereo(audio_rate, static_cast<size_t>(count), block.data());
            if (got == 0) ended = true;
            apply_master_gain(block.data(), got * 2, fade_volume(start_volume, tick_at_sample(frame)));
            for (size_t i = 0; i < got * 2; ++i) {
                samples[static_cast<size_t>(frame) * 2 + i] = static_cast<int16_t>(std::lrint(block[i] * 32767.0f));
            }
        }
    } catch (const std::exception& e) {
        error = "cannot play the module " + module_path + ": " + e.what();
        return false;
    }
    return true;
}

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put_u32(f, 36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put_u32(f, 16);
    put_u16(f, 1);
    put_u16(f, 2);
    put_u32(f, static_cast<uint32_t>(rate));
    put_u32(f, static_cast<uint32_t>(rate) * 4);
    put_u16(f, 4);
    put_u16(f, 16);
    std::fwrite("data", 1, 4, f);
    put_u32(f, data_bytes);
    for (int16_t s : samples) put_u16(f, static_cast<uint16_t>(s));
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tavir::render
