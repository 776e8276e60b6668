// The setup dialog as a GTK 3 window over the toolkit-free dialog logic.
#pragma once

#include "message_box.hpp"
#include "sound.hpp"
#include "setup_dialog.hpp"

namespace tavir {

class GtkSetupDialog final : public SetupDialog {
public:
    GtkSetupDialog(Sound& sound, MessageBox& message_box);
    int run(int32_t* sample_rate, uint8_t* window_mode) override;

private:
    Sound& sound_;
    MessageBox& message_box_;
};

}  // namespace tavir
