// Module playback with libopenmpt through SDL2 audio.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "sound.hpp"

namespace tavir {

struct Playback;

// Output 2 plays through the desktop sound server (SDL's "pulseaudio", else
// "pipewire"), output 1 through "alsa"; SDL_AUDIODRIVER overrides both. The
// settings keep whatever code they are given, as a library would. Songs take
// the mixer and mu-law setting in force when they are loaded, and must not
// outlive the sound that loaded them.
class OpenmptSound final : public Sound {
public:
    OpenmptSound();
    ~OpenmptSound() override;

    void set_update_rate(int milliseconds) override;
    void set_mix_ahead(int milliseconds) override;
    bool init(int sample_rate, int channels) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;

    int output() override;
    void set_output(int code) override;
    int driver() override;
    void set_driver(int index) override;
    int mixer() override;
    void set_mixer(int code) override;
    bool using_mulaw() override;
    void use_mulaw(bool on) override;
    int driver_count() override;
    std::string driver_name(int index) override;

private:
    void close_device();
    const std::vector<std::string>& device_names();

    int output_ = output_sound_server;
    int driver_ = 0;
    int mixer_ = 0;
    bool mulaw_ = false;
    int update_rate_ms_ = 40;
    std::optional<std::vector<std::string>> device_names_;
    std::shared_ptr<Playback> playback_;
};

// The SDL audio drivers tried, in order, for an output code; SDL_AUDIODRIVER,
// when set, is the only one. An empty name lets SDL choose.
std::vector<std::string> audio_drivers_for_output(int output_code);

// Audio frames per device callback for a mixing period: a power of two near
// rate * milliseconds / 1000, 256 to 8192. Exposed for tests.
int callback_frames(int sample_rate, int milliseconds);

}  // namespace tavir
