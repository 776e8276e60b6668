/*
 * Holds the lists a setup dialog shows beside the sound settings in force, and turns the user's
 * picks into one answer. open must run first, since it copies the offer's settings and fills the
 * lists. Picks then change only the lists, until output_list_command applies the output and asks
 * the offer for its devices. accept reads the other selections into the answer; cancel goes back
 * to the offer, which is held by reference and must outlive the logic.
 */
#include "setup_logic.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavir {

namespace {

struct MixerEntry {
    std::string_view name;
    int code;
    bool mulaw;
};

// The order matters: the list shows the entries in it, mixer_selection returns positions in it and
// accept indexes by it. Code 5 with mu-law is position 6.
constexpr std::array<MixerEntry, 7> mixer_entries{{
    {"Autodetect", 0, false},
    {"Standard Blend Mode Mixer", 1, false},
    {"Standard Blend Mode Mixer with MU-Law compression", 1, true},
    {"Pentium Optimized MMX Mixer", 2, false},
    {"PPro/P2/P3 Optimized MMX Mixer", 3, false},
    {"Quality 32bit Interpolating FPU Mixer", 5, false},
    {"Quality 32bit Interpolating FPU Mixer with MU-Law", 5, true},
}};

constexpr std::string_view mulaw_warning =
    "Any songs loaded under the mulaw mixer will not sound\n"
    "correct under the MMX mixers!  So if you load a\n"
    "song under this MuLaw mixer then\n"
    "change mixers to an MMX songs may sound fuzzy!!";

int output_selection(int output) {
    switch (output) {
    case output_primary: return 0;
    case output_secondary: return 1;
    default: return no_selection;
    }
}

// Only mixers 1 and 5 have a mu-law twin; code 4 is never offered.
int mixer_selection(int mixer, bool mulaw) {
    // Codes 0, 2 and 3 ignore the flag: mixer 2 with mu-law on selects entry 3, and accept then
    // answers without mu-law.
    switch (mixer) {
    case 0: return 0;
    case 1: return mulaw ? 2 : 1;
    case 2: return 3;
    case 3: return 4;
    case 5: return mulaw ? 6 : 5;
    default: return no_selection;
    }
}

void select(ChoiceList& list, int index) {
    const bool inside = index >= 0 && index < static_cast<int>(list.entries.size());
    list.selection = inside ? index : no_selection;
}

}  // namespace

SetupLogic::SetupLogic(const SetupOffer& offer, MessageBox& message_box) : offer_(offer), message_box_(message_box) {}

void SetupLogic::open() {
    in_force_ = offer_.sound;

    // A fresh model, or a second open would append the mixers again.
    model_ = SetupModel{};
    model_.output_list.entries = {"Direct Sound", "Windows Multimedia WaveOut"};
    select(model_.output_list, output_selection(in_force_.output));

    model_.mode_list.entries = {"Fullscreen", "Windowed"};
    // An offer without a preset compares unequal to full_screen, which is how windowed becomes the
    // default.
    select_mode(offer_.preset_mode == WindowMode::full_screen ? 0 : 1);

    for (const MixerEntry& entry : mixer_entries) model_.mixer_list.entries.emplace_back(entry.name);
    select(model_.mixer_list, mixer_selection(in_force_.mixer, in_force_.mulaw));

    fill_devices();
    if (!model_.device_list.entries.empty()) select(model_.device_list, in_force_.device);
}

void SetupLogic::select_output(int index) { select(model_.output_list, index); }

void SetupLogic::select_device(int index) { select(model_.device_list, index); }

void SetupLogic::select_mixer(int index) { select(model_.mixer_list, index); }

void SetupLogic::select_mode(int index) {
    select(model_.mode_list, index);
    // A pick outside the list keeps the text already in the field.
    if (model_.mode_list.selection != no_selection) model_.mode_text = model_.mode_list.entries[index];
}

void SetupLogic::edit_mode_text(const std::string& text) {
    model_.mode_text = text;
    // Only an exact match selects: "windowed" in small letters leaves no selection, and accept
    // then answers without a mode.
    model_.mode_list.selection = no_selection;
    const std::vector<std::string>& entries = model_.mode_list.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == text) model_.mode_list.selection = static_cast<int>(i);
    }
}

void SetupLogic::output_list_command() {
    in_force_.output = model_.output_list.selection == 0 ? output_primary : output_secondary;
    fill_devices();
    select(model_.device_list, 0);
}

SetupAnswer SetupLogic::accept() {
    SetupAnswer answer{SetupAnswer::Outcome::ok, in_force_, std::nullopt, 44100};
    // The device index travels as a signed byte, so no selection arrives as -1.
    answer.sound.device = static_cast<int8_t>(model_.device_list.selection);
    if (model_.mode_list.selection != no_selection) {
        answer.mode = model_.mode_list.selection == 0 ? WindowMode::full_screen : WindowMode::windowed;
    }
    // Cleared first, so with no mixer selected the code in force stays but its mu-law flag does
    // not.
    answer.sound.mulaw = false;
    if (model_.mixer_list.selection != no_selection) {
        const MixerEntry& entry = mixer_entries[static_cast<size_t>(model_.mixer_list.selection)];
        answer.sound.mulaw = entry.mulaw;
        answer.sound.mixer = entry.code;
        if (entry.mulaw) message_box_.show(mulaw_warning, "WARNING!", BoxKind::warning);
    }
    return answer;
}

SetupAnswer SetupLogic::cancel() { return {SetupAnswer::Outcome::cancelled, offer_.sound, std::nullopt, 44100}; }

void SetupLogic::fill_devices() {
    // The old selection goes with the old entries, as it would point into another output's
    // devices; callers select anew.
    model_.device_list = ChoiceList{};
    model_.device_list.entries = offer_.devices ? offer_.devices(in_force_.output) : std::vector<std::string>{};
}

}  // namespace tavir
