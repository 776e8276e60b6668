// The setup dialog as a GTK 3 window over the toolkit-free dialog logic.
#pragma once

#include <cstdint>
#include <optional>

#include "message_box.hpp"
#include "sound.hpp"
#include "setup_dialog.hpp"

namespace tavir {

// Opens centred on the screen, its layout in proportion to the desktop's font.
class GtkSetupDialog final : public SetupDialog {
public:
    // preset_mode, when given, is the mode list's entry chosen at opening
    // (0 "Fullscreen", 1 "Windowed") in place of the usual "Windowed".
    GtkSetupDialog(Sound& sound, MessageBox& message_box, std::optional<int> preset_mode = std::nullopt);
    int run(int32_t* sample_rate, uint8_t* window_mode) override;

private:
    Sound& sound_;
    MessageBox& message_box_;
    std::optional<int> preset_mode_;
};

}  // namespace tavir
