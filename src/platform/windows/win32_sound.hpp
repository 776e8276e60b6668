// Module playback on Windows: libopenmpt (the shared decoding) through
// DirectSound or waveOut.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound_settings.hpp"

namespace tavir {

struct Playback;
class AudioDevice;

// The output codes, as Windows plays them.
constexpr int output_direct_sound = output_sound_server;
constexpr int output_wave_out = output_alsa;

// Output 2 plays through DirectSound, output 1 through waveOut; any other code
// tries DirectSound, then waveOut, and lists DirectSound's devices. The
// settings and the device list are kept as SoundSettings keeps them. Songs
// must not outlive the sound that loaded them.
class Win32Sound final : public SoundSettings {
public:
    Win32Sound();
    ~Win32Sound() override;

    bool init(int sample_rate, int channels) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;

private:
    std::vector<std::string> list_devices() override;

    std::shared_ptr<Playback> playback_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace tavir
