// The module player, written once over an audio device and a module decoder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio_device.hpp"
#include "module_decoder.hpp"
#include "sound.hpp"

namespace tavir {

struct Playback;

// The output, device, mixer and mu-law settings keep whatever code they are
// given, as a library would; the update rate and mix-ahead keep only positive
// lengths and become the stream's period and time ahead. Output 2 opens the
// device's primary output, 1 its secondary one, any other code the one it
// prefers. The devices are those of the output set last, listed once per
// output: listing can mean starting a sound system, and the dialog asks
// before every entry. Songs take the mixer and mu-law setting in force when
// they are loaded, play through the master gain, and must not outlive the
// sound that loaded them.
class DeviceSound final : public Sound {
public:
    DeviceSound(AudioDevice& device, ModuleDecoder& decoder);
    ~DeviceSound() override;
    DeviceSound(const DeviceSound&) = delete;
    DeviceSound& operator=(const DeviceSound&) = delete;

    void set_update_rate(int milliseconds) override;
    void set_mix_ahead(int milliseconds) override;
    // False for a rate of nothing or when the device does not open; failure
    // then says which.
    bool init(int sample_rate) override;
    std::unique_ptr<Song> load_song(const std::string& path) override;
    std::string failure() override { return failure_; }

    int output() override { return output_; }
    void set_output(int code) override;
    int device() override { return device_index_; }
    void set_device(int index) override { device_index_ = index; }
    int mixer() override { return mixer_; }
    void set_mixer(int code) override { mixer_ = code; }
    bool using_mulaw() override { return mulaw_; }
    void use_mulaw(bool on) override { mulaw_ = on; }
    int device_count() override;
    std::string device_name(int index) override;

private:
    const std::vector<std::string>& device_names();

    AudioDevice& device_;
    ModuleDecoder& decoder_;
    std::shared_ptr<Playback> playback_;
    int output_ = output_primary;
    int device_index_ = 0;
    int mixer_ = 0;
    bool mulaw_ = false;
    int update_rate_ms_ = 40;
    int mix_ahead_ms_ = 100;
    // Forgotten when the output is set, even to the same code.
    std::optional<std::vector<std::string>> device_names_;
    std::string failure_;
};

// The device's output for an output code.
OutputKind output_kind(int output_code);

}  // namespace tavir
