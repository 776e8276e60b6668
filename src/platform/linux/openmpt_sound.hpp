// Module playback with libopenmpt through SDL2 audio.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound_settings.hpp"

namespace tavir {

struct Playback;

// Output 2 plays through the desktop sound server (SDL's "pulseaudio", else
// "pipewire"), output 1 through "alsa"; SDL_AUDIODRIVER overrides both. The
// settings and the device list are kept as SoundSettings keeps them. Songs
// must not outlive the sound that loaded them.
class OpenmptSound final : public SoundSettings {
public:
    OpenmptSound();
    ~OpenmptSound() override;

    bool init(int sample_rate, int channels) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;

private:
    std::vector<std::string> list_devices() override;
    void close_device();

    std::shared_ptr<Playback> playback_;
};

// The SDL audio drivers tried, in order, for an output code; SDL_AUDIODRIVER,
// when set, is the only one. An empty name lets SDL choose.
std::vector<std::string> audio_drivers_for_output(int output_code);

// Audio frames per device callback for a mixing period: a power of two near
// rate * milliseconds / 1000, 256 to 8192. Exposed for tests.
int callback_frames(int sample_rate, int milliseconds);

}  // namespace tavir
