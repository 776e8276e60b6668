// What the setup dialog does, without a toolkit: the four lists it shows and
// how each command reads, applies and restores the sound settings. A view
// draws the model and forwards the user's actions; it decides nothing.
#pragma once

#include <string>
#include <vector>

#include "ports/message_box.hpp"
#include "ports/setup_dialog.hpp"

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

// The settings the logic holds are those in force while the dialog is open:
// the output applies as soon as it is picked, so the device list is always
// that output's; device and mixer apply on OK; Cancel puts back the offer's.
class SetupLogic {
public:
    // The warning box of a mu-law mixer goes to message_box.
    SetupLogic(const SetupOffer& offer, MessageBox& message_box);

    const SetupModel& model() const { return model_; }

    // Fills the lists from the offer: its settings selected, the mode its
    // preset or windowed.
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

    // OK: applies device and mixer (warning of a mu-law one), at 44100 Hz.
    SetupAnswer accept();
    // Cancel: the offer's settings, as the dialog found them.
    SetupAnswer cancel();

private:
    void fill_devices();

    const SetupOffer& offer_;
    MessageBox& message_box_;
    SetupModel model_;
    SoundChoices in_force_;
};

}  // namespace tavir
