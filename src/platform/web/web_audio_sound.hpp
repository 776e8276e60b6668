// Module playback through Web Audio: the page's AudioWorklet (or, where there is none, a
// ScriptProcessorNode) pulls stereo blocks that libopenmpt renders here.
#pragma once

#include <memory>

#include "sound.hpp"

namespace tavir {

struct WebPlayback;

// A browser has one sound output: both output codes mean it, and it is the one device. The
// mixer codes pick libopenmpt's interpolation and mu-law works as on the desktop. Songs take
// the mixer and mu-law setting in force when they are loaded, and must not outlive the sound
// that loaded them. One WebAudioSound plays at a time.
class WebAudioSound final : public Sound {
public:
    WebAudioSound();
    ~WebAudioSound() override;

    void set_update_rate(int milliseconds) override;
    void set_mix_ahead(int milliseconds) override;
    // False when the page has no Web Audio output to open.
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
    void close_output();

    int output_ = output_sound_server;
    int driver_ = 0;
    int mixer_ = 0;
    bool mulaw_ = false;
    int update_rate_ms_ = 40;
    int mix_ahead_ms_ = 100;
    std::shared_ptr<WebPlayback> playback_;
};

}  // namespace tavir
