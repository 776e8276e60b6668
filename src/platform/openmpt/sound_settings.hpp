// The settings half of the Sound port, kept the same way by every platform's sound.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "openmpt_module.hpp"
#include "sound.hpp"

namespace tavir {

// What a platform's sound starts with before the dialog changes anything.
struct SoundDefaults {
    int output = output_sound_server;
    int update_rate_ms = 40;
    int mix_ahead_ms = 100;
};

// The output, driver, mixer and mu-law settings keep whatever code they are
// given, as a library would; the update rate and mix-ahead keep only positive
// lengths. Songs take the mixer and mu-law setting in force when they are
// loaded (load_module). The drivers are the devices of the output set last,
// listed once per output: listing can mean starting a sound system, and the
// dialog asks before every entry. A platform's sound derives from this for its
// device: init, load_song and list_devices.
class SoundSettings : public Sound {
public:
    void set_update_rate(int milliseconds) final;
    void set_mix_ahead(int milliseconds) final;

    int output() final;
    void set_output(int code) final;
    int driver() final;
    void set_driver(int index) final;
    int mixer() final;
    void set_mixer(int code) final;
    bool using_mulaw() final;
    void use_mulaw(bool on) final;
    int driver_count() final;
    std::string driver_name(int index) final;

protected:
    explicit SoundSettings(const SoundDefaults& defaults);

    int update_rate_ms() const { return update_rate_ms_; }
    int mix_ahead_ms() const { return mix_ahead_ms_; }

    // The module at path with the mixer and mu-law setting in force, or null
    // (OpenmptModule::load).
    std::unique_ptr<OpenmptModule> load_module(const std::string& path) const;

    // The names of the devices the output set now offers, in index order.
    virtual std::vector<std::string> list_devices() = 0;

private:
    const std::vector<std::string>& device_names();

    int output_;
    int driver_ = 0;
    int mixer_ = 0;
    bool mulaw_ = false;
    int update_rate_ms_;
    int mix_ahead_ms_;
    // Forgotten when the output is set, even to the same code.
    std::optional<std::vector<std::string>> device_names_;
};

}  // namespace tavir
