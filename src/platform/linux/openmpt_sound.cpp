#include "openmpt_sound.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "openmpt_module.hpp"
#include "show/timing.hpp"
#include "sound_mix.hpp"

namespace tavir {

class OpenmptSong;

// What the device callback reads. Every field is written on the main thread
// under SDL_LockAudioDevice once the device is open.
struct Playback {
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    OpenmptSong* playing = nullptr;
};

namespace {

class DeviceLock {
public:
    explicit DeviceLock(const Playback& playback) : device_(playback.device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

std::string driver_label(const std::string& driver) { return driver.empty() ? "SDL's default driver" : "\"" + driver + "\""; }

int audio_init(const std::string& driver) { return SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()); }

}  // namespace

class OpenmptSong final : public Song {
public:
    OpenmptSong(std::unique_ptr<OpenmptModule> module, std::shared_ptr<Playback> playback)
        : module_(std::move(module)), playback_(std::move(playback)) {}

    ~OpenmptSong() override {
        bool was_playing = false;
        {
            DeviceLock lock(*playback_);
            was_playing = playback_->playing == this;
            if (was_playing) playback_->playing = nullptr;
        }
        if (was_playing && playback_->device != 0) SDL_PauseAudioDevice(playback_->device, 1);
    }

    void play() override {
        if (playback_->device == 0) return;
        {
            DeviceLock lock(*playback_);
            playback_->playing = this;
        }
        SDL_PauseAudioDevice(playback_->device, 0);
    }

    int master_volume() override { return volume_; }

    void set_master_volume(int volume) override {
        DeviceLock lock(*playback_);
        volume_ = clamp_master_volume(volume);
    }

    // Called by the device callback, with the device locked.
    void render(float* stereo, size_t frames, int rate) { module_->render(stereo, frames, rate, volume_); }

private:
    std::unique_ptr<OpenmptModule> module_;
    int volume_ = master_volume_max;
    std::shared_ptr<Playback> playback_;
};

namespace {

void SDLCALL fill_audio(void* userdata, Uint8* stream, int length) {
    auto* playback = static_cast<Playback*>(userdata);
    auto* stereo = reinterpret_cast<float*>(stream);
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    if (playback->playing == nullptr) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    playback->playing->render(stereo, frames, playback->rate);
}

}  // namespace

std::vector<std::string> audio_drivers_for_output(int output_code) {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    if (forced != nullptr && forced[0] != '\0') return {forced};
    if (output_code == output_sound_server) return {"pulseaudio", "pipewire"};
    if (output_code == output_alsa) return {"alsa"};
    return {""};
}

int callback_frames(int sample_rate, int milliseconds) {
    const long wanted = static_cast<long>(sample_rate) * milliseconds / 1000;
    int frames = 256;
    while (frames < 8192 && frames * 3 / 2 < wanted) frames *= 2;
    return frames;
}

// SDL keeps one period queued ahead of the one playing on its own, so the
// mix-ahead is kept but not used.
OpenmptSound::OpenmptSound()
    : SoundSettings({.output = output_sound_server, .update_rate_ms = 40, .mix_ahead_ms = 100}),
      playback_(std::make_shared<Playback>()) {}

OpenmptSound::~OpenmptSound() { close_device(); }

// channels is the number of software voices to mix; libopenmpt mixes what the
// module needs, so it is not used.
bool OpenmptSound::init(int sample_rate, int) {
    close_device();
    if (sample_rate <= 0) {
        std::fprintf(stderr, "sound: cannot play at a rate of %d Hz\n", sample_rate);
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(callback_frames(sample_rate, update_rate_ms()));
    want.callback = fill_audio;
    want.userdata = playback_.get();

    const int device_index = driver();
    std::string failures;
    for (const std::string& driver : audio_drivers_for_output(output())) {
        if (audio_init(driver) != 0) {
            failures += (failures.empty() ? "" : "; ") + driver_label(driver) + ": " + SDL_GetError();
            continue;
        }
        const int count = SDL_GetNumAudioDevices(0);
        const char* device_name =
            device_index >= 0 && device_index < count ? SDL_GetAudioDeviceName(device_index, 0) : nullptr;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(device_name, 0, &want, &have, 0);
        if (device == 0) {
            failures += (failures.empty() ? "" : "; ") + driver_label(driver) + ": " + SDL_GetError();
            SDL_AudioQuit();
            continue;
        }
        playback_->device = device;
        playback_->rate = have.freq;
        return true;
    }
    // One line: what failed, SDL's reason, and the way to watch without sound.
    std::fprintf(stderr, "sound: no sound device could be opened (%s); to watch the show in silence, start it with --no-sound\n",
                 failures.c_str());
    return false;
}

std::unique_ptr<Song> OpenmptSound::load_song(const std::string& path) {
    std::unique_ptr<OpenmptModule> module = load_module(path);
    if (!module) return nullptr;
    return std::make_unique<OpenmptSong>(std::move(module), playback_);
}

// The open device's driver when there is one; else each driver of the output
// is started in turn until one lists its devices.
std::vector<std::string> OpenmptSound::list_devices() {
    std::vector<std::string> names;
    const auto collect = [&names] {
        const int count = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 0);
            names.emplace_back(name != nullptr ? name : "");
        }
    };
    if (playback_->device != 0) {
        collect();
    } else {
        for (const std::string& driver : audio_drivers_for_output(output())) {
            if (audio_init(driver) != 0) continue;
            collect();
            // The driver is started again, on its own, when init opens the device.
            SDL_AudioQuit();
            break;
        }
    }
    return names;
}

void OpenmptSound::close_device() {
    if (playback_->device == 0) return;
    SDL_CloseAudioDevice(playback_->device);
    playback_->device = 0;
    playback_->playing = nullptr;
    SDL_AudioQuit();
}

}  // namespace tavir
