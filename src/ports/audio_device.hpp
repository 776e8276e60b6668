// A sound output that pulls interleaved stereo from its caller.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavir {

// Which of a platform's sound outputs: its primary one (the desktop's sound
// server, DirectSound, the browser's Web Audio), its secondary one (ALSA
// directly, waveOut), or whichever it prefers.
enum class OutputKind { primary, secondary, any };

struct AudioStream {
    OutputKind output = OutputKind::primary;
    // A position in devices(output); any other index is the output's default device.
    int device_index = 0;
    // Asked for, in Hz; the device may play at another (see AudioOpened).
    int rate = 44100;
    // How much the device fills in one pull, and how much it keeps queued
    // ahead of what plays, as hints in milliseconds.
    int period_ms = 40;
    int ahead_ms = 100;
};

// Writes frames of interleaved stereo float samples, -1..1. Called on the
// device's own thread (in a browser, from the page's audio callback).
using PullAudio = std::function<void(float* stereo, size_t frames)>;

struct AudioOpened {
    // The rate the device plays at, or 0 when it did not open.
    int rate = 0;
    // Why it did not open, naming the output and the system's reason.
    std::string failure;
};

// One open stream at a time. The device starts paused: nothing is pulled
// until resume.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The names of an output's devices, in index order, as the system names them.
    virtual std::vector<std::string> devices(OutputKind output) = 0;
    // Closes what is open, then opens the stream.
    virtual AudioOpened open(const AudioStream& stream, PullAudio pull) = 0;
    // Stops pulling (paused) or starts again; after paused returns, pull is not running.
    virtual void set_paused(bool paused) = 0;
    virtual void close() = 0;
};

}  // namespace tavir
