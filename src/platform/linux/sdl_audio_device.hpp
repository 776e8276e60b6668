// Sound out through SDL2's audio, float stereo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ports/audio_device.hpp"

namespace tavir {

struct SdlStream;

// The primary output plays through the desktop sound server (SDL's
// "pulseaudio", else "pipewire"), the secondary one through "alsa", any
// through SDL's own choice; SDL_AUDIODRIVER overrides all three. SDL keeps
// one period queued ahead of the one playing on its own, so the time ahead
// asked for is not used. Paused, the device is closed, and opened again as
// it was on resume.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    // The open device's driver's devices when one is open for output; else
    // the first of the output's drivers that starts lists them.
    std::vector<std::string> devices(OutputKind output) override;
    AudioOpened open(const AudioStream& stream, PullAudio pull) override;
    void set_paused(bool paused) override;
    void close() override;

private:
    void hear_stop();

    std::unique_ptr<SdlStream> stream_;
};

// The SDL audio drivers tried, in order, for an output; SDL_AUDIODRIVER,
// when set, is the only one. An empty name lets SDL choose.
std::vector<std::string> audio_drivers_for_output(OutputKind output);

// Audio frames per device callback for a mixing period: a power of two near
// rate * milliseconds / 1000, 256 to 8192. Exposed for tests.
int callback_frames(int sample_rate, int milliseconds);

}  // namespace tavir
