#include "show_audio.hpp"

#include <algorithm>
#include <cmath>

#include "core/show/timing.hpp"

namespace tavir::render {
namespace {

// The fade's volume is taken afresh for each block of 64 frames (1.45 ms at
// 44100 Hz, a fifth of a tick), so it follows the ramp to within one tick.
constexpr int block_frames = 64;

int64_t tick_at_sample(int64_t sample) {
    return sample * static_cast<int64_t>(counter_rate) /
           (static_cast<int64_t>(audio_rate) * static_cast<int64_t>(counts_per_tick));
}

}  // namespace

ShowAudio::ShowAudio() = default;
ShowAudio::~ShowAudio() = default;

bool ShowAudio::open(ModuleDecoder& decoder, const std::string& module_path, int64_t end_tick, std::string& error) {
    std::string reason;
    module_ = decoder.load(module_path, Interpolation::decoder_default, reason);
    if (!module_) {
        error = "cannot play the module " + module_path + ": " + reason;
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
            // A module that cannot be rendered renders nothing, as in the live show: silence.
            got = module_->render(block, static_cast<size_t>(count), audio_rate);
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
