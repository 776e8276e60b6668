// Sound out on Windows: DirectSound or waveOut, 16-bit stereo.
#pragma once

#include <memory>

#include "ports/audio_device.hpp"

namespace tavir {

// The primary output plays through DirectSound, the secondary one through
// waveOut; any output tries DirectSound, then waveOut, and lists
// DirectSound's devices. A device index outside the list opens the system's
// default device.
std::unique_ptr<AudioDevice> make_win32_audio_device();

}  // namespace tavir
