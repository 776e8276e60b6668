#include "show_audio.hpp"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "module_file.hpp"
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

// libopenmpt writes its complaints to std::clog otherwise, a second line after
// ours; it keeps a reference to the log for the module's whole life.
std::ostream& quiet_log() {
    static std::ostream sink(nullptr);
    return sink;
}

}  // namespace

ShowAudio::ShowAudio() = default;
ShowAudio::~ShowAudio() = default;

bool ShowAudio::open(const std::string& module_path, int64_t end_tick, std::string& error) {
    std::vector<char> bytes;
    if (std::string reason; !read_module_file(module_path, bytes, reason)) {
        error = "cannot read the module " + module_path + ": " + reason;
        return false;
    }
    try {
        module_ = std::make_unique<openmpt::module>(bytes, quiet_log());
    } catch (const std::exception& e) {
        error = "cannot play the module " + module_path + ": " + e.what();
        return false;
    }
    total_frames_ =
        (end_tick * static_cast<int64_t>(counts_per_tick) * audio_rate + counter_rate - 1) / counter_rate;
    next_frame_ = 0;
    ended_ = false;
    return true;
}

size_t ShowAudio::render(int16_t* out, size_t max_frames) {
    float block[block_frames * 2];
    size_t done = 0;
    while (next_frame_ < total_frames_ && done + block_frames <= max_frames) {
        const int64_t count = std::min<int64_t>(block_frames, total_frames_ - next_frame_);
        size_t got = 0;
        if (!ended_) {
            try {
                got = module_->read_interleaved_stereo(audio_rate, static_cast<size_t>(count), block);
            } catch (const std::exception&) {
                got = 0;  // as the live show does: what cannot be rendered is silence
            }
            if (got == 0) ended_ = true;
            apply_master_gain(block, got * 2, fade_volume(master_volume_max, tick_at_sample(next_frame_)));
        }
        int16_t* samples = out + done * 2;
        for (size_t i = 0; i < got * 2; ++i) samples[i] = static_cast<int16_t>(std::lrint(block[i] * 32767.0f));
        std::fill(samples + got * 2, samples + count * 2, int16_t{0});
        done += static_cast<size_t>(count);
        next_frame_ += count;
    }
    return done;
}

}  // namespace tavir::render
