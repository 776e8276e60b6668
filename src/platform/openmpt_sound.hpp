// Module playback with libopenmpt through SDL2 audio.
#pragma once

#include "platform/sound.hpp"

namespace tavir {

// Derives from Sound directly and has no data members, so nothing given to a setter is kept for a
// getter to return. Callers must be ready for init to return false and for load_song to return
// null.
class OpenmptSound final : public Sound {
public:
    OpenmptSound();
    ~OpenmptSound() override;

    void set_update_rate(int milliseconds) override;
    void set_mix_ahead(int milliseconds) override;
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
};

}  // namespace tavir
