#include "win32_sound.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "audio_devices.hpp"
#include "openmpt_module.hpp"
#include "show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {

class Win32Song;

// What the device thread reads, under the lock.
struct Playback {
    std::mutex lock;
    int rate = 0;
    Win32Song* playing = nullptr;
    std::vector<float> mix;
};

class Win32Song final : public Song {
public:
    Win32Song(std::unique_ptr<OpenmptModule> module, std::shared_ptr<Playback> playback)
        : module_(std::move(module)), playback_(std::move(playback)) {}

    ~Win32Song() override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        if (playback_->playing == this) playback_->playing = nullptr;
    }

    // Without an open device it plays nowhere, quietly.
    void play() override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        playback_->playing = this;
    }

    int master_volume() override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        return volume_;
    }

    void set_master_volume(int volume) override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        volume_ = clamp_master_volume(volume);
    }

    // Called by the device thread, under the lock.
    void render(float* stereo, size_t frames, int rate) { module_->render(stereo, frames, rate, volume_); }

private:
    std::unique_ptr<OpenmptModule> module_;
    int volume_ = master_volume_max;
    std::shared_ptr<Playback> playback_;
};

namespace {

void fill_from(Playback& playback, int16_t* stereo, size_t frames) {
    std::lock_guard<std::mutex> hold(playback.lock);
    if (playback.playing == nullptr) {
        std::fill_n(stereo, frames * 2, int16_t{0});
        return;
    }
    playback.mix.resize(frames * 2);
    playback.playing->render(playback.mix.data(), frames, playback.rate);
    // The gain step has clipped every sample to -1..1.
    for (size_t i = 0; i < frames * 2; ++i) stereo[i] = static_cast<int16_t>(std::lrint(playback.mix[i] * 32767.0f));
}

}  // namespace

Win32Sound::Win32Sound() : playback_(std::make_shared<Playback>()) {}

Win32Sound::~Win32Sound() { device_.reset(); }

void Win32Sound::set_update_rate(int milliseconds) {
    if (milliseconds > 0) update_rate_ms_ = milliseconds;
}

void Win32Sound::set_mix_ahead(int milliseconds) {
    if (milliseconds > 0) mix_ahead_ms_ = milliseconds;
}

// channels is the number of software voices to mix; libopenmpt mixes what the
// module needs, so it is not used.
bool Win32Sound::init(int sample_rate, int) {
    device_.reset();
    if (sample_rate <= 0) {
        std::fprintf(stderr, "sound: cannot play at a rate of %d Hz\n", sample_rate);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        playback_->rate = sample_rate;
    }
    const StreamShape shape{sample_rate, update_rate_ms_, mix_ahead_ms_};
    const std::shared_ptr<Playback> playback = playback_;
    const FillAudio fill = [playback](int16_t* stereo, size_t frames) { fill_from(*playback, stereo, frames); };
    std::string failures;
    std::string failure;
    if (output_ != output_wave_out) {
        device_ = open_direct_sound(driver_, shape, fill, &failure);
        if (!device_) failures += "\n  " + failure;
    }
    if (!device_ && output_ != output_direct_sound) {
        device_ = open_wave_out(driver_, shape, fill, &failure);
        if (!device_) failures += "\n  " + failure;
    }
    if (!device_) std::fprintf(stderr, "sound: no output device could be opened:%s\n", failures.c_str());
    return device_ != nullptr;
}

std::unique_ptr<Song> Win32Sound::load_song(const std::string& path) {
    std::unique_ptr<OpenmptModule> module = OpenmptModule::load(path, mixer_, mulaw_);
    if (!module) return nullptr;
    return std::make_unique<Win32Song>(std::move(module), playback_);
}

int Win32Sound::output() { return output_; }

void Win32Sound::set_output(int code) {
    output_ = code;
    device_names_.reset();
}

int Win32Sound::driver() { return driver_; }
void Win32Sound::set_driver(int index) { driver_ = index; }
int Win32Sound::mixer() { return mixer_; }
void Win32Sound::set_mixer(int code) { mixer_ = code; }
bool Win32Sound::using_mulaw() { return mulaw_; }
void Win32Sound::use_mulaw(bool on) { mulaw_ = on; }

int Win32Sound::driver_count() { return static_cast<int>(device_names().size()); }

std::string Win32Sound::driver_name(int index) {
    const std::vector<std::string>& names = device_names();
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

// Asked once per output: the dialog asks before every entry.
const std::vector<std::string>& Win32Sound::device_names() {
    if (!device_names_) device_names_ = output_ == output_wave_out ? wave_out_device_names() : direct_sound_device_names();
    return *device_names_;
}

}  // namespace tavir
