// Sound out on Windows: DirectSound or waveOut, 16-bit stereo.
#pragma once

#include <memory>

#include "audio_device.hpp"

namespace tavir {

struct Win32Pull;
class SoundStream;

// The primary output plays through DirectSound, the secondary one through
// waveOut; any output tries DirectSound, then waveOut, and lists
// DirectSound's devices. A device index outside the list opens the system's
// default device.
class Win32AudioDevice final : public AudioDevice {
public:
    Win32AudioDevice();
    ~Win32AudioDevice() override;
    Win32AudioDevice(const Win32AudioDevice&) = delete;
    Win32AudioDevice& operator=(const Win32AudioDevice&) = delete;

    std::vector<std::string> devices(OutputKind output) override;
    AudioOpened open(const AudioStream& stream, PullAudio pull) override;
    void set_paused(bool paused) override;
    void close() override;

private:
    std::shared_ptr<Win32Pull> pull_;
    std::unique_ptr<SoundStream> stream_;
};

}  // namespace tavir
