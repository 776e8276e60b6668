/*
 * Plays decoded modules through an audio device that pulls its samples by callback. DeviceSound
 * opens the device and gives each song a shared Playback, whose pointer names the one song being
 * pulled. A song's setters for position, speed, level and volume only store values under the lock,
 * and render applies them at the next pull. Until init has succeeded, play does nothing.
 */
#include "device_sound.hpp"

#include <chrono>
#include <optional>
#include <cstring>
#include <mutex>
#include <string>

#include "core/show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {

// What the device's pulls read, under the lock: the device runs them on a
// thread of its own.
struct Playback {
    // Also guards each song's volume, level and pending move and speed, since render reads them
    // while the callback holds it.
    std::mutex lock;
    int rate = 0;
    DeviceSong* playing = nullptr;
};

DeviceSong::DeviceSong(std::unique_ptr<DecodedModule> module, bool mulaw, AudioDevice& device,
                       std::shared_ptr<Playback> playback)
    : module_(std::move(module)), mulaw_(mulaw), volume_(master_volume_max), device_(device),
      playback_(std::move(playback)) {}

// Only the song being pulled touches the device. Taking the lock to clear the pointer waits out a
// pull still inside render; later pulls find null and write zeros.
DeviceSong::~DeviceSong() {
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

void DeviceSong::play() {
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        if (playback_->rate == 0) return;
        playback_->playing = this;
    }
    // Called with the lock released, as the pull takes the same lock: a device that waited here
    // for a running pull would otherwise never return.
    device_.set_paused(false);
}

int DeviceSong::master_volume() {
    std::lock_guard<std::mutex> hold(playback_->lock);
    return volume_;
}

void DeviceSong::set_master_volume(int volume) {
    std::lock_guard<std::mutex> hold(playback_->lock);
    volume_ = clamp_master_volume(volume);
}

// The move is made at the next pull, to where the music has got to by then:
// moved at once, it would wait for that pull (up to a period, 46 ms at
// 44100 Hz), and play that much behind the picture from there on.
void DeviceSong::set_position(double seconds) {
    std::lock_guard<std::mutex> hold(playback_->lock);
    // A second move before the next pull replaces the first, with its own time of asking.
    move_ = Move{seconds, std::chrono::steady_clock::now()};
}

void DeviceSong::set_paused(bool paused) {
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        // A song that is not the one being pulled must not pause or resume another's sound.
        if (playback_->playing != this) return;
    }
    device_.set_paused(paused);
}

void DeviceSong::set_speed(double factor) {
    std::lock_guard<std::mutex> hold(playback_->lock);
    new_speed_ = factor;
}

void DeviceSong::set_level(double level) {
    std::lock_guard<std::mutex> hold(playback_->lock);
    level_ = level;
}

// Runs inside the device's pull with the lock already held, so it must not take it again.
void DeviceSong::render(float* stereo, size_t frames, int rate) {
    if (new_speed_) {
        module_->set_tempo(*new_speed_);
        speed_ = *new_speed_;
        new_speed_.reset();
    }
    // Comes after the speed change so that the wait is scaled by the new speed: a move to 30 s
    // pulled 0.04 s later seeks to 30.04 at speed 1 and 30.08 at speed 2.
    if (move_) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - move_->asked;
        module_->seek(move_->seconds + since.count() * speed_, rate);
        move_.reset();
    }
    const size_t done = module_->render(stereo, frames, rate);
    // The decoder may deliver fewer frames than asked. With 500 of 512 done, the last 12 frames,
    // 24 floats, become silence.
    std::memset(stereo + done * 2, 0, (frames - done) * 2 * sizeof(float));
    finish_mix(stereo, frames * 2, volume_, mulaw_);
    // Muted is silence as the device knows it, zeros: a negative sample
    // times 0 would be -0.
    if (level_ == 0.0) {
        std::memset(stereo, 0, frames * 2 * sizeof(float));
    } else if (level_ != 1.0) {
        const auto gain = static_cast<float>(level_);
        for (size_t i = 0; i < frames * 2; ++i) stereo[i] *= gain;
    }
}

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

// The callback holds a plain pointer to the Playback, so the device is closed before the members,
// and this reference to it, go.
DeviceSound::~DeviceSound() { device_.close(); }

void DeviceSound::set_update_rate(int milliseconds) {
    // Zero or less keeps the previous value; a new one reaches the device at the next init.
    if (milliseconds > 0) update_rate_ms_ = milliseconds;
}

void DeviceSound::set_mix_ahead(int milliseconds) {
    if (milliseconds > 0) mix_ahead_ms_ = milliseconds;
}

bool DeviceSound::init(int sample_rate) {
    device_.close();
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        // With the rate at 0, play is refused until an open succeeds, also after a failed init.
        playback_->rate = 0;
    }
    if (sample_rate <= 0) {
        failure_ = "cannot play at a rate of " + std::to_string(sample_rate) + " Hz";
        return false;
    }
    const AudioStream stream{output_kind(choices_.output), choices_.device, sample_rate, update_rate_ms_, mix_ahead_ms_};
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
    // The rate the device reports, not the one requested, is what songs are rendered at.
    playback_->rate = opened.rate;
    return true;
}

std::unique_ptr<DeviceSong> DeviceSound::load_song(const std::string& path) {
    // The mixer and mulaw choices are read at load, so changing them later affects only songs
    // loaded afterwards.
    std::unique_ptr<DecodedModule> module = decoder_.load(path, interpolation_for_mixer(choices_.mixer), failure_);
    if (!module) return nullptr;
    return std::make_unique<DeviceSong>(std::move(module), choices_.mulaw, device_, playback_);
}

std::vector<std::string> DeviceSound::devices(int output) { return device_.devices(output_kind(output)); }

}  // namespace tavir
