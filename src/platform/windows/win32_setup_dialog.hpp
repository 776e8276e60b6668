// The setup dialog on Windows: dialog 109 from the program's resources, over
// the toolkit-free dialog logic.
#pragma once

#include "setup_dialog.hpp"
#include "sound.hpp"

namespace tavir {

// The mu-law warning box is owned by the dialog.
class Win32SetupDialog final : public SetupDialog {
public:
    explicit Win32SetupDialog(Sound& sound) : sound_(sound) {}
    int run(int32_t* sample_rate, uint8_t* window_mode) override;

private:
    Sound& sound_;
};

}  // namespace tavir
