#include "device_sound.hpp"

#include <chrono>
#include <optional>
#include <cstring>
#include <mutex>
#include <string>

#include "show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {

class DeviceSong;

// What the device's pulls read, under the lock: the device runs them on a
// thread of its own.
struct Playback {
    std::mutex lock;
    int rate = 0;
    DeviceSong* playing = nullptr;
};

class DeviceSong final : public Song {
public:
    DeviceSong(std::unique_ptr<DecodedModule> module, bool mulaw, AudioDevice& device, std::shared_ptr<Playback> playback)
        : module_(std::move(module)), mulaw_(mulaw), device_(device), playback_(std::move(playback)) {}

    ~DeviceSong() override {
        bool playing = false;
        {
            std::lock_guard<std::mutex> hold(playback_->lock);
            playing = playback_->playing == this;
        }
        if (!playing) return;
        device_.set_paused(true);
        std::lock_guard<std::mutex> hold(playback_->lock);
        playback_->playing = nullptr;
    }

    // Without an open device it plays nowhere, quietly.
    void play() override {
        {
            std::lock_guard<std::mutex> hold(playback_->lock);
            if (playback_->rate == 0) return;
            playback_->playing = this;
        }
        device_.set_paused(false);
    }

    int master_volume() override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        return volume_;
    }

    void set_master_volume(int volume) override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        volume_ = clamp_master_volume(volume);
    }

    // The move is made at the next pull, to where the music has got to by
    // then: moved at once, it would wait for that pull (up to a period, 46 ms
    // at 44100 Hz), and play that much behind the picture from there on.
    void set_position(double seconds) override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        move_ = Move{seconds, std::chrono::steady_clock::now()};
    }

    // The device pauses, so nothing is pulled; a song that is not the one
    // playing leaves it alone.
    void set_paused(bool paused) override {
        {
            std::lock_guard<std::mutex> hold(playback_->lock);
            if (playback_->playing != this) return;
        }
        device_.set_paused(paused);
    }

    // Called from the device's pull, under the lock: silence once the module has ended.
    void render(float* stereo, size_t frames, int rate) {
        if (move_) {
            const std::chrono::duration<double> since = std::chrono::steady_clock::now() - move_->asked;
            module_->seek(move_->seconds + since.count(), rate);
            move_.reset();
        }
        const size_t done = module_->render(stereo, frames, rate);
        std::memset(stereo + done * 2, 0, (frames - done) * 2 * sizeof(float));
        finish_mix(stereo, frames * 2, volume_, mulaw_);
    }

private:
    struct Move {
        double seconds;
        std::chrono::steady_clock::time_point asked;
    };

    std::unique_ptr<DecodedModule> module_;
    std::optional<Move> move_;
    bool mulaw_;
    int volume_ = master_volume_max;
    AudioDevice& device_;
    std::shared_ptr<Playback> playback_;
};

OutputKind output_kind(int output_code) {
    switch (output_code) {
    case output_primary:
        return OutputKind::primary;
    case output_secondary:
        return OutputKind::secondary;
    default:
        return OutputKind::any;
    }
}

DeviceSound::DeviceSound(AudioDevice& device, ModuleDecoder& decoder)
    : device_(device), decoder_(decoder), playback_(std::make_shared<Playback>()) {}

DeviceSound::~DeviceSound() { device_.close(); }

void DeviceSound::set_update_rate(int milliseconds) {
    if (milliseconds > 0) update_rate_ms_ = milliseconds;
}

void DeviceSound::set_mix_ahead(int milliseconds) {
    if (milliseconds > 0) mix_ahead_ms_ = milliseconds;
}

bool DeviceSound::init(int sample_rate) {
    device_.close();
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        playback_->rate = 0;
    }
    if (sample_rate <= 0) {
        failure_ = "cannot play at a rate of " + std::to_string(sample_rate) + " Hz";
        return false;
    }
    const AudioStream stream{output_kind(output_), device_index_, sample_rate, update_rate_ms_, mix_ahead_ms_};
    Playback* playback = playback_.get();
    const AudioOpened opened = device_.open(stream, [playback](float* stereo, size_t frames) {
        std::lock_guard<std::mutex> hold(playback->lock);
        if (playback->playing == nullptr) {
            std::memset(stereo, 0, frames * 2 * sizeof(float));
            return;
        }
        playback->playing->render(stereo, frames, playback->rate);
    });
    if (opened.rate <= 0) {
        failure_ = opened.failure;
        return false;
    }
    std::lock_guard<std::mutex> hold(playback_->lock);
    playback_->rate = opened.rate;
    return true;
}

std::unique_ptr<Song> DeviceSound::load_song(const std::string& path) {
    std::unique_ptr<DecodedModule> module = decoder_.load(path, interpolation_for_mixer(mixer_), failure_);
    if (!module) return nullptr;
    return std::make_unique<DeviceSong>(std::move(module), mulaw_, device_, playback_);
}

void DeviceSound::set_output(int code) {
    output_ = code;
    device_names_.reset();
}

int DeviceSound::device_count() { return static_cast<int>(device_names().size()); }

std::string DeviceSound::device_name(int index) {
    const std::vector<std::string>& names = device_names();
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

const std::vector<std::string>& DeviceSound::device_names() {
    if (!device_names_) device_names_ = device_.devices(output_kind(output_));
    return *device_names_;
}

}  // namespace tavir
