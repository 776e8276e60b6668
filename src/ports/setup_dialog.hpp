// The setup dialog shown before the show: output, device, mixer, window mode.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window.hpp"

namespace tavir {

// Output codes, as the dialog offers them: 2 the platform's primary sound
// output, 1 its secondary one (OutputKind in audio_device.hpp). Any other
// code is kept as given and means the output the device prefers.
constexpr int output_primary = 2;
constexpr int output_secondary = 1;

// The sound settings the dialog shows and chooses, in the codes it offers.
struct SoundChoices {
    int output = output_primary;
    // A position in the output's device list; -1 when none was chosen.
    int device = 0;
    // 0 autodetect, 1 blend, 2 and 3 MMX, 5 interpolating; 4 is never offered.
    int mixer = 0;
    bool mulaw = false;

    bool operator==(const SoundChoices&) const = default;
};

// What the dialog is given.
struct SetupOffer {
    // The settings in force, which the lists open on.
    SoundChoices sound;
    // The names of an output's devices, by output code. Called when the
    // dialog opens and each time an output is picked; listing can mean
    // starting a sound system, so the dialog asks for one output at a time.
    std::function<std::vector<std::string>(int output)> devices;
    // The mode picked at opening, in place of the usual windowed.
    std::optional<WindowMode> preset_mode;
};

// What the dialog gives back.
struct SetupAnswer {
    enum class Outcome { ok, cancelled, not_shown };
    Outcome outcome = Outcome::not_shown;
    // After OK, the settings chosen; after Cancel, the offer's, as they were.
    SoundChoices sound;
    // After OK, the mode chosen; none when the mode list names no mode.
    std::optional<WindowMode> mode;
    int sample_rate = 44100;
};

class SetupDialog {
public:
    virtual ~SetupDialog() = default;
    // Returns when the user has pressed OK or Cancel, or at once when the
    // dialog cannot be shown.
    virtual SetupAnswer run(const SetupOffer& offer) = 0;
};

}  // namespace tavir
