// The show in silence (--no-sound): an audio device that opens nothing.
#pragma once

#include "ports/audio_device.hpp"

namespace tavir {

// Lists the real device's outputs, so the setup dialog shows what it would
// with sound, but opens at the rate asked and never pulls.
class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(AudioDevice& real) : real_(real) {}

    std::vector<std::string> devices(OutputKind output) override { return real_.devices(output); }
    AudioOpened open(const AudioStream& stream, PullAudio) override { return {stream.rate, {}}; }
    void set_paused(bool) override {}
    void close() override {}

private:
    AudioDevice& real_;
};

}  // namespace tavir
