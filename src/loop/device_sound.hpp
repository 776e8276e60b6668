// The module player, written once over an audio device and a module decoder.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/audio_device.hpp"
#include "ports/module_decoder.hpp"
#include "ports/setup_dialog.hpp"

namespace tavir {

struct Playback;

// A loaded module. It plays through the master gain, takes the mu-law
// setting in force when it was loaded, and must not outlive the sound that
// loaded it.
class DeviceSong {
public:
    DeviceSong(std::unique_ptr<DecodedModule> module, bool mulaw, AudioDevice& device, std::shared_ptr<Playback> playback);
    // A song that is playing stops: the device pauses.
    ~DeviceSong();
    DeviceSong(const DeviceSong&) = delete;
    DeviceSong& operator=(const DeviceSong&) = delete;

    // Without an open device it plays nowhere, quietly.
    void play();
    // 0..256.
    int master_volume();
    // Clamped to 0..256, applied as a gain.
    void set_master_volume(int volume);
    // Moves the music to seconds from its start, to the frame.
    void set_position(double seconds);
    // Paused, the song is silent and stays where it is; a song that is not
    // the one playing leaves the device alone.
    void set_paused(bool paused);
    // Plays on at factor times its tempo, its pitch unchanged, from the next
    // pull; a move asked for meanwhile is counted at that speed.
    void set_speed(double factor);
    // The listener's level, 0..1, over the master volume and the fade: the
    // last step before the device, as its own volume control would be.
    void set_level(double level);

    // Called from the device's pull, under the playback's lock: silence once
    // the module has ended.
    void render(float* stereo, size_t frames, int rate);

private:
    struct Move {
        double seconds;
        std::chrono::steady_clock::time_point asked;
    };

    std::unique_ptr<DecodedModule> module_;
    std::optional<Move> move_;
    std::optional<double> new_speed_;
    double speed_ = 1.0;
    double level_ = 1.0;
    bool mulaw_;
    int volume_;
    AudioDevice& device_;
    std::shared_ptr<Playback> playback_;
};

// The settings (output, device, mixer, mu-law) keep whatever codes they are
// given, as a library would; the update rate and mix-ahead keep only positive
// lengths and become the stream's period and time ahead. Output 2 opens the
// device's primary output, 1 its secondary one, any other code the one it
// prefers.
class DeviceSound {
public:
    DeviceSound(AudioDevice& device, ModuleDecoder& decoder);
    ~DeviceSound();
    DeviceSound(const DeviceSound&) = delete;
    DeviceSound& operator=(const DeviceSound&) = delete;

    void set_update_rate(int milliseconds);
    void set_mix_ahead(int milliseconds);
    // False for a rate of nothing or when the device does not open; failure
    // then says which.
    bool init(int sample_rate);
    // Null when the file is missing, unreadable or not a module; failure then
    // says why.
    std::unique_ptr<DeviceSong> load_song(const std::string& path);
    // Why the last init or load_song that failed did, in the system's or the
    // decoder's words.
    const std::string& failure() const { return failure_; }

    const SoundChoices& choices() const { return choices_; }
    // In force from the next init and the next load.
    void choose(const SoundChoices& choices) { choices_ = choices; }
    // The devices of an output code, as the device lists them now.
    std::vector<std::string> devices(int output);

private:
    AudioDevice& device_;
    ModuleDecoder& decoder_;
    std::shared_ptr<Playback> playback_;
    SoundChoices choices_;
    int update_rate_ms_ = 40;
    int mix_ahead_ms_ = 100;
    std::string failure_;
};

// The device's output for an output code.
OutputKind output_kind(int output_code);

}  // namespace tavir
