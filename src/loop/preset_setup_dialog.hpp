// The setup dialog for scripted runs, which shows nothing: the show starts as
// if no dialog could be shown, full screen, or windowed when asked for.
#pragma once

#include "setup_dialog.hpp"

namespace tavir {

class PresetSetupDialog final : public SetupDialog {
public:
    explicit PresetSetupDialog(bool windowed) : windowed_(windowed) {}

    int run(int32_t*, uint8_t* window_mode) override {
        if (!windowed_) return -1;
        *window_mode = 1;
        return 1;
    }

private:
    bool windowed_;
};

}  // namespace tavir
