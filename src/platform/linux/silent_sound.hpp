// The show in silence (--no-sound): no sound device is opened.
#pragma once

#include "sound.hpp"

namespace tavir {

// Stands in front of the real sound: the setup dialog still reads and sets
// its settings, and a module is still loaded to check it plays, so the show
// fails as it would with sound; but init opens nothing and the songs it
// hands out keep their volume and stay silent.
class SilentSound final : public Sound {
public:
    explicit SilentSound(Sound& real) : real_(real) {}

    void set_update_rate(int milliseconds) override { real_.set_update_rate(milliseconds); }
    void set_mix_ahead(int milliseconds) override { real_.set_mix_ahead(milliseconds); }
    bool init(int sample_rate, int channels) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;

    int output() override { return real_.output(); }
    void set_output(int code) override { real_.set_output(code); }
    int driver() override { return real_.driver(); }
    void set_driver(int index) override { real_.set_driver(index); }
    int mixer() override { return real_.mixer(); }
    void set_mixer(int code) override { real_.set_mixer(code); }
    bool using_mulaw() override { return real_.using_mulaw(); }
    void use_mulaw(bool on) override { real_.use_mulaw(on); }
    int driver_count() override { return real_.driver_count(); }
    std::string driver_name(int index) override { return real_.driver_name(index); }

private:
    Sound& real_;
};

}  // namespace tavir
