// The two Windows sound outputs as streams: waveOut and DirectSound. Each
// plays 16-bit stereo from a fill function on a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavir {

// Writes frames of interleaved 16-bit stereo; called on the device's thread.
using FillAudio = std::function<void(int16_t* stereo, size_t frames)>;

// An open stream, playing from the moment it opens. Closing it stops its
// thread and then the device.
class SoundStream {
public:
    virtual ~SoundStream() = default;
};

// How a device streams: the mixing rate, the period it fills in and the
// amount it keeps queued ahead of the one playing, in milliseconds.
struct StreamShape {
    int rate;
    int period_ms;
    int ahead_ms;
};

// The devices of each output, named as the system names them, in device order.
std::vector<std::string> wave_out_device_names();
std::vector<std::string> direct_sound_device_names();

// Null, with the reason in *failure, when the device does not open. An index
// outside the list opens the system's default device.
std::unique_ptr<SoundStream> open_wave_out(int index, StreamShape shape, FillAudio fill, std::string* failure);
std::unique_ptr<SoundStream> open_direct_sound(int index, StreamShape shape, FillAudio fill, std::string* failure);

// Frames in one period of shape, at least 64.
inline size_t period_frames(StreamShape shape) {
    const long frames = static_cast<long>(shape.rate) * shape.period_ms / 1000;
    return static_cast<size_t>(frames > 64 ? frames : 64);
}

}  // namespace tavir
