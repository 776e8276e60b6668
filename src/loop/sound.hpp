// The module player the show and the setup dialog talk to, as they call it
// (device_sound.hpp is the one player).
#pragma once

#include <memory>
#include <string>

namespace tavir {

// Output codes, as the setup dialog offers them: 2 the platform's primary
// sound output, 1 its secondary one (OutputKind in audio_device.hpp).
constexpr int output_primary = 2;
constexpr int output_secondary = 1;

// A loaded module.
class Song {
public:
    virtual ~Song() = default;
    virtual void play() = 0;
    // 0..256.
    virtual int master_volume() = 0;
    // Clamped to 0..256, applied as a gain.
    virtual void set_master_volume(int volume) = 0;
    // Moves the music to seconds from its start, to the frame.
    virtual void set_position(double seconds) = 0;
    // Paused, the song is silent and stays where it is.
    virtual void set_paused(bool paused) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;

    virtual void set_update_rate(int milliseconds) = 0;
    virtual void set_mix_ahead(int milliseconds) = 0;
    // True when an output device opened at sample_rate.
    virtual bool init(int sample_rate) = 0;
    // Null when the file is missing, unreadable or not a module.
    virtual std::unique_ptr<Song> load_song(const std::string& path) = 0;
    // Why the last init or load_song that failed did, in the system's or the
    // decoder's words, as a library keeps its last error.
    virtual std::string failure() = 0;

    // Settings the setup dialog reads and changes before init.
    virtual int output() = 0;
    virtual void set_output(int code) = 0;
    // A position in the device list of the output set last.
    virtual int device() = 0;
    virtual void set_device(int index) = 0;
    virtual int mixer() = 0;
    virtual void set_mixer(int code) = 0;
    virtual bool using_mulaw() = 0;
    virtual void use_mulaw(bool on) = 0;
    // The devices of the output set last.
    virtual int device_count() = 0;
    virtual std::string device_name(int index) = 0;
};

}  // namespace tavir
