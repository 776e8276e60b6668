// Module playback through Web Audio: the page's AudioWorklet (or, where there is none, a
// ScriptProcessorNode) pulls stereo blocks that libopenmpt renders here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound_settings.hpp"

namespace tavir {

struct WebPlayback;

// A browser has one sound output: every output code means it, and it is the one device. The
// settings are kept as SoundSettings keeps them: the mixer codes pick libopenmpt's
// interpolation and mu-law works as on the desktop. Songs must not outlive the sound that
// loaded them. One WebAudioSound plays at a time.
class WebAudioSound final : public SoundSettings {
public:
    WebAudioSound();
    ~WebAudioSound() override;

    // False when the page has no Web Audio output to open.
    bool init(int sample_rate, int channels) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;

private:
    std::vector<std::string> list_devices() override;
    void close_output();

    std::shared_ptr<WebPlayback> playback_;
};

}  // namespace tavir
