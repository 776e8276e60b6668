/*
 * Plays one song at a time by letting the output stream's thread render it through libopenmpt.
 * Songs, the sound and that thread meet in one Playback, whose lock guards the rate, the current
 * song and each song's volume. init() opens the stream and play() picks the song, in either order:
 * without a song the stream is silent, and a song chosen earlier is heard once a stream opens.
 */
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
    // Not owned: each song takes itself out in its destructor.
    Win32Song* playing = nullptr;
    std::vector<float> mix;
};

class Win32Song final : public Song {
public:
    Win32Song(std::unique_ptr<OpenmptModule> module, std::shared_ptr<Playback> playback)
        : module_(std::move(module)), playback_(std::move(playback)) {}

    ~Win32Song() override {
        // Waits for a fill in progress, so the thread cannot render a song that is going away. If
        // another song has taken over, that one plays on.
        std::lock_guard<std::mutex> hold(playback_->lock);
        if (playback_->playing == this) playback_->playing = nullptr;
    }

    // Without an open device it plays nowhere, quietly.
    void play() override {
        std::lock_guard<std::mutex> hold(playback_->lock);
        // Replaces the song that was playing, if there was one; that song is not rewound here.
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

// The lock is held through the rendering, so render() must not take it again: a std::mutex locked
// twice by one thread deadlocks. A volume change therefore takes effect from the next fill.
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

Win32Sound::Win32Sound()
    : SoundSettings({.output = output_direct_sound, .update_rate_ms = 40, .mix_ahead_ms = 100}),
      playback_(std::make_shared<Playback>()) {}

Win32Sound::~Win32Sound() { device_.reset(); }

// channels is the number of software voices to mix; libopenmpt mixes what the
// module needs, so it is not used.
bool Win32Sound::init(int sample_rate, int) {
    // The old stream ends before the rate changes, so it does not render at the new one. A refused
    // rate leaves the sound closed.
    device_.reset();
    if (sample_rate <= 0) {
        std::fprintf(stderr, "sound: cannot play at a rate of %d Hz\n", sample_rate);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(playback_->lock);
        playback_->rate = sample_rate;
    }
    const StreamShape shape{sample_rate, update_rate_ms(), mix_ahead_ms()};
    const std::shared_ptr<Playback> playback = playback_;
    // The callback shares ownership of the playback state, so the state lasts as long as the
    // stream keeps the callback.
    const FillAudio fill = [playback](int16_t* stereo, size_t frames) { fill_from(*playback, stereo, frames); };
    std::string failures;
    std::string failure;
    const int output_code = output();
    if (output_code != output_wave_out) {
        device_ = open_direct_sound(driver(), shape, fill, &failure);
        if (!device_) failures += "\n  " + failure;
    }
    if (!device_ && output_code != output_direct_sound) {
        device_ = open_wave_out(driver(), shape, fill, &failure);
        if (!device_) failures += "\n  " + failure;
    }
    if (!device_) std::fprintf(stderr, "sound: no output device could be opened:%s\n", failures.c_str());
    return device_ != nullptr;
}

std::unique_ptr<Song> Win32Sound::load_song(const std::string& path) {
    std::unique_ptr<OpenmptModule> module = load_module(path);
    if (!module) return nullptr;
    // The song is silent until play() is called. It shares the playback state, so its destructor
    // can still lock it.
    return std::make_unique<Win32Song>(std::move(module), playback_);
}

std::vector<std::string> Win32Sound::list_devices() {
    return output() == output_wave_out ? wave_out_device_names() : direct_sound_device_names();
}

}  // namespace tavir
