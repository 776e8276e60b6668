// What the setup dialog does, without a toolkit: the four lists it shows and
// how each command reads, applies and restores the sound settings. A view
// draws the model and forwards the user's actions; it decides nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "message_box.hpp"
#include "sound.hpp"

namespace tavir {

constexpr int no_selection = -1;

// Entries keep the order they were added in; an index is a position in it.
struct ChoiceList {
    std::vector<std::string> entries;
    int selection = no_selection;
};

struct SetupModel {
    ChoiceList output_list;
    ChoiceList device_list;
    ChoiceList mixer_list;
    ChoiceList mode_list;
    // The mode list's edit field: the chosen entry, or whatever the user typed.
    std::string mode_text;
};

class SetupLogic {
public:
    SetupLogic(Sound& sound, MessageBox& message_box);

    const SetupModel& model() const { return model_; }

    // Saves the sound settings, re-applies the output and fills the lists.
    void open();

    // The user's picks. An index outside a list leaves it without a selection.
    void select_output(int index);
    void select_device(int index);
    void select_mixer(int index);
    void select_mode(int index);
    // Text typed into the mode list: selects the entry it names, or none.
    void edit_mode_text(const std::string& text);

    // Any command reaching the output list, whether its selection changed or
    // not: applies the chosen output and refills the devices, selecting the first.
    void output_list_command();

    // OK: applies device and mixer, writes 44100 and the chosen mode. Returns 1.
    int accept(int32_t* sample_rate, uint8_t* window_mode);
    // Cancel: puts the sound settings back as open() found them. Returns 0.
    int cancel();

private:
    void fill_devices();

    Sound& sound_;
    MessageBox& message_box_;
    SetupModel model_;
    int saved_output_ = 0;
    int saved_device_ = 0;
    int saved_mixer_ = 0;
    bool saved_mulaw_ = false;
};

}  // namespace tavir
