#include "sdl_audio_device.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "interruptions.hpp"

namespace tavir {

// What SDL's callback reads; pull is set before the device opens and stays.
struct SdlStream {
    SDL_AudioDeviceID device = 0;
    PullAudio pull;
    // What the device was opened with, to open it again after a pause:
    // paused, it is closed, since SDL's own pause keeps its thread feeding
    // the device silence a period at a time.
    SDL_AudioSpec opened_as{};
    bool default_device = true;
    std::string device_name;
};

namespace {

std::string driver_label(const std::string& driver) { return driver.empty() ? "SDL's default driver" : "\"" + driver + "\""; }

int audio_init(const std::string& driver) { return SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()); }

void SDLCALL fill_audio(void* userdata, Uint8* stream, int length) {
    // length counts bytes and a frame is two floats, so 4096 bytes are 512 frames.
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    static_cast<SdlStream*>(userdata)->pull(reinterpret_cast<float*>(stream), frames);
}

std::vector<std::string> list_devices() {
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

}  // namespace

std::vector<std::string> audio_drivers_for_output(OutputKind output) {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    if (forced != nullptr && forced[0] != '\0') return {forced};
    switch (output) {
    case OutputKind::primary:
        return {"pulseaudio", "pipewire"};
    case OutputKind::secondary:
        return {"alsa"};
    case OutputKind::any:
        break;
    }
    return {""};
}

int callback_frames(int sample_rate, int milliseconds) {
    const long wanted = static_cast<long>(sample_rate) * milliseconds / 1000;
    // Doubling stops once one and a half times the size reaches the wanted count, which picks a
    // near power of two. At 48000 Hz and 40 ms 1920 frames are wanted: 1024 gives 1536, too few,
    // so the result is 2048.
    int frames = 256;
    while (frames < 8192 && frames * 3 / 2 < wanted) frames *= 2;
    return frames;
}

SdlAudioDevice::SdlAudioDevice() = default;

SdlAudioDevice::~SdlAudioDevice() { close(); }

std::vector<std::string> SdlAudioDevice::devices(OutputKind output) {
    // Starting a driver here would replace the one the open device runs on.
    if (stream_) return list_devices();
    for (const std::string& driver : audio_drivers_for_output(output)) {
        if (audio_init(driver) != 0) continue;
        std::vector<std::string> names = list_devices();
        // The driver is started again, on its own, when the device opens.
        SDL_AudioQuit();
        return names;
    }
    return {};
}

AudioOpened SdlAudioDevice::open(const AudioStream& stream, PullAudio pull) {
    close();
    auto opened = std::make_unique<SdlStream>();
    opened->pull = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = stream.rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(callback_frames(stream.rate, stream.period_ms));
    want.callback = fill_audio;
    want.userdata = opened.get();

    std::string failures;
    for (const std::string& driver : audio_drivers_for_output(stream.output)) {
        if (audio_init(driver) != 0) {
            failures += (failures.empty() ? "" : "; ") + driver_label(driver) + ": " + SDL_GetError();
            continue;
        }
        const int count = SDL_GetNumAudioDevices(0);
        const char* device_name = stream.device_index >= 0 && stream.device_index < count
                                      ? SDL_GetAudioDeviceName(stream.device_index, 0)
                                      : nullptr;
        SDL_AudioSpec have{};
        // Flags 0: SDL converts to what is asked, so the rate played is the one asked.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(device_name, 0, &want, &have, 0);
        if (device == 0) {
            failures += (failures.empty() ? "" : "; ") + driver_label(driver) + ": " + SDL_GetError();
            SDL_AudioQuit();
            continue;
        }
        opened->device = device;
        opened->opened_as = want;
        opened->default_device = device_name == nullptr;
        if (device_name != nullptr) opened->device_name = device_name;
        stream_ = std::move(opened);
        hear_stop();
        return {have.freq, {}};
    }
    // What failed and SDL's reason; the box under which it appears says what to do.
    return {0, "no sound device could be opened (" + failures + ")"};
}

// A hang-up or Ctrl-C stops the sound at once, from the signal's own thread.
void SdlAudioDevice::hear_stop() {
    interruptions::set_sound_stop(
        [](void* stream) { SDL_CloseAudioDevice(static_cast<SdlStream*>(stream)->device); }, stream_.get());
}

void SdlAudioDevice::set_paused(bool paused) {
    if (!stream_) return;
    if (paused) {
        if (stream_->device == 0) return;
        interruptions::set_sound_stop(nullptr, nullptr);
        SDL_CloseAudioDevice(stream_->device);
        stream_->device = 0;
        return;
    }
    if (stream_->device == 0) {
        stream_->device = SDL_OpenAudioDevice(stream_->default_device ? nullptr : stream_->device_name.c_str(), 0,
                                              &stream_->opened_as, nullptr, 0);
        if (stream_->device == 0) {
            std::fprintf(stderr, "sound: the device did not open again after the pause: %s\n", SDL_GetError());
            return;
        }
        hear_stop();
    }
    SDL_PauseAudioDevice(stream_->device, 0);
}

void SdlAudioDevice::close() {
    if (!stream_) return;
    interruptions::set_sound_stop(nullptr, nullptr);
    if (stream_->device != 0) SDL_CloseAudioDevice(stream_->device);
    stream_.reset();
    SDL_AudioQuit();
}

}  // namespace tavir
