/*
 * Keeps the sound settings in plain members and hands the current mixer and mu-law values to each
 * module as it is loaded, so a later change leaves loaded songs alone. Device names are fetched on
 * first use, and both driver_count and driver_name read that one list.
 */
#include "sound_settings.hpp"

namespace tavir {

SoundSettings::SoundSettings(const SoundDefaults& defaults)
    : output_(defaults.output), update_rate_ms_(defaults.update_rate_ms), mix_ahead_ms_(defaults.mix_ahead_ms) {}

void SoundSettings::set_update_rate(int milliseconds) {
    if (milliseconds > 0) update_rate_ms_ = milliseconds;
}

void SoundSettings::set_mix_ahead(int milliseconds) {
    if (milliseconds > 0) mix_ahead_ms_ = milliseconds;
}

int SoundSettings::output() { return output_; }

void SoundSettings::set_output(int code) {
    output_ = code;
    device_names_.reset();
}

int SoundSettings::driver() { return driver_; }
void SoundSettings::set_driver(int index) { driver_ = index; }
int SoundSettings::mixer() { return mixer_; }
void SoundSettings::set_mixer(int code) { mixer_ = code; }
bool SoundSettings::using_mulaw() { return mulaw_; }
void SoundSettings::use_mulaw(bool on) { mulaw_ = on; }

std::unique_ptr<OpenmptModule> SoundSettings::load_module(const std::string& path) const {
    return OpenmptModule::load(path, mixer_, mulaw_);
}

int SoundSettings::driver_count() { return static_cast<int>(device_names().size()); }

std::string SoundSettings::driver_name(int index) {
    const std::vector<std::string>& names = device_names();
    // The size is cast to int so that a negative index is compared as signed.
    if (index < 0 || index >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(index)];
}

const std::vector<std::string>& SoundSettings::device_names() {
    // The optional tells a list not yet asked for from an empty one, so finding no devices is
    // remembered too.
    if (!device_names_) device_names_ = list_devices();
    return *device_names_;
}

}  // namespace tavir
