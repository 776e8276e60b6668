// Sound out through Web Audio: the page's AudioWorklet (or, where there is none, a
// ScriptProcessorNode) pulls stereo blocks.
#pragma once

#include "audio_device.hpp"

namespace tavir {

// A browser has one sound output: every output kind means it, and it is the one device. It
// plays at the browser's own rate, whatever is asked. One WebAudioDevice plays at a time.
class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice() = default;
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    std::vector<std::string> devices(OutputKind output) override;
    // Fails when the page has no Web Audio output to open.
    AudioOpened open(const AudioStream& stream, PullAudio pull) override;
    void set_paused(bool paused) override;
    void close() override;

private:
    bool open_ = false;
};

}  // namespace tavir
