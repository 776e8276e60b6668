/*
 * Opens a DirectSound or waveOut stream and feeds it 16-bit stereo made from the caller's float
 * callback. The stream's thread runs fill_from, which shares one Win32Pull with the device object
 * and holds its lock for the whole fill, so once a pause or close has returned, no pull is still
 * running. Opening closes the former stream first, and the new one stays silent until
 * set_paused(false).
 */
#include "win32_audio_device.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "sound_streams.hpp"

namespace tavir {

namespace {

// What the stream's thread fills from, under the lock.
struct Win32Pull {
    std::mutex lock;
    bool paused = true;
    PullAudio pull;
    std::vector<float> mix;
};

void fill_from(Win32Pull& from, int16_t* stereo, size_t frames) {
    std::lock_guard<std::mutex> hold(from.lock);
    if (from.paused || !from.pull) {
        std::fill_n(stereo, frames * 2, int16_t{0});
        return;
    }
    from.mix.resize(frames * 2);
    from.pull(from.mix.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) {
        // Clamped first, so a loud mix flattens instead of wrapping: 1.5 becomes 1.0 and then
        // 32767, while -1.0 gives -32767.
        stereo[i] = static_cast<int16_t>(std::lrint(std::clamp(from.mix[i], -1.0f, 1.0f) * 32767.0f));
    }
}

// Paused, or before the stream opens, the stream's thread plays silence.
class Win32AudioDevice final : public AudioDevice {
public:
    ~Win32AudioDevice() override { close(); }

    std::vector<std::string> devices(OutputKind output) override {
        return output == OutputKind::secondary ? wave_out_device_names() : direct_sound_device_names();
    }

    AudioOpened open(const AudioStream& stream, PullAudio pull) override {
        close();
        {
            std::lock_guard<std::mutex> hold(pull_->lock);
            pull_->paused = true;
            pull_->pull = std::move(pull);
        }
        const StreamShape shape{stream.rate, stream.period_ms, stream.ahead_ms};
        const std::shared_ptr<Win32Pull> from = pull_;
        // The callback holds a share of the state, so the lock and the buffer last as long as the
        // callback does.
        const FillAudio fill = [from](int16_t* stereo, size_t frames) { fill_from(*from, stereo, frames); };
        std::string failures;
        std::string failure;
        if (stream.output != OutputKind::secondary) {
            stream_ = open_direct_sound(stream.device_index, shape, fill, &failure);
            if (!stream_) failures += "\n  " + failure;
        }
        if (!stream_ && stream.output != OutputKind::primary) {
            stream_ = open_wave_out(stream.device_index, shape, fill, &failure);
            if (!stream_) failures += "\n  " + failure;
        }
        // Rate 0 marks the failure; the text has one line for each output tried.
        if (!stream_) return {0, "no output device could be opened:" + failures};
        return {stream.rate, {}};
    }

    void set_paused(bool paused) override {
        std::lock_guard<std::mutex> hold(pull_->lock);
        pull_->paused = paused;
    }

    void close() override {
        // The stream goes before the lock is taken: were it to wait for its thread while fill_from
        // waited for this lock, neither would finish.
        stream_.reset();
        std::lock_guard<std::mutex> hold(pull_->lock);
        pull_->paused = true;
        pull_->pull = nullptr;
    }

private:
    std::shared_ptr<Win32Pull> pull_ = std::make_shared<Win32Pull>();
    std::unique_ptr<SoundStream> stream_;
};

}  // namespace

std::unique_ptr<AudioDevice> make_win32_audio_device() { return std::make_unique<Win32AudioDevice>(); }

}  // namespace tavir
