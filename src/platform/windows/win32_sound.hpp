// Module playback on Windows: libopenmpt (the shared decoding) through
// DirectSound or waveOut.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound.hpp"

namespace tavir {

struct Playback;
class AudioDevice;

// The output codes, as Windows plays them.
constexpr int output_direct_sound = output_sound_server;
constexpr int output_wave_out = output_alsa;

// Output 2 plays through DirectSound, output 1 through waveOut; any other code
// tries DirectSound, then waveOut. The settings keep whatever code they are
// given, as a library would. Songs take the mixer and mu-law setting in force
// when they are loaded, and must not outlive the sound that loaded them.
class Win32Sound final : public Sound {
public:
    Win32Sound();
    ~Win32Sound() override;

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
    const std::vector<std::string>& device_names();

    int output_ = output_direct_sound;
    int driver_ = 0;
    int mixer_ = 0;
    bool mulaw_ = false;
    int update_rate_ms_ = 40;
    int mix_ahead_ms_ = 100;
    std::optional<std::vector<std::string>> device_names_;
    std::shared_ptr<Playback> playback_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace tavir
