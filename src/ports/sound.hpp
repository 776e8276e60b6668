// The module player the show and the setup dialog talk to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavir {

// Output type codes.
constexpr int output_sound_server = 2;  // PulseAudio or PipeWire, through SDL
constexpr int output_alsa = 1;

// A loaded module.
class Song {
public:
    virtual ~Song() = default;
    virtual void play() = 0;
    // 0..256.
    virtual int master_volume() = 0;
    // Clamped to 0..256, applied as a gain.
    virtual void set_master_volume(int volume) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;

    virtual void set_update_rate(int milliseconds) = 0;
    virtual void set_mix_ahead(int milliseconds) = 0;
    // True when an output device opened.
    virtual bool init(int sample_rate, int channels) = 0;
    // Null when the file is missing, unreadable or not a module.
    virtual std::unique_ptr<Song> load_song(const std::string& path) = 0;

    // Settings the setup dialog reads and changes before init.
    virtual int output() = 0;
    virtual void set_output(int code) = 0;
    virtual int driver() = 0;
    virtual void set_driver(int index) = 0;
    virtual int mixer() = 0;
    virtual void set_mixer(int code) = 0;
    virtual bool using_mulaw() = 0;
    virtual void use_mulaw(bool on) = 0;
    // The devices of the output set last.
    virtual int driver_count() = 0;
    virtual std::string driver_name(int index) = 0;
};

}  // namespace tavir
