// The setup dialog for scripted runs, which shows nothing: the show starts as
// if no dialog could be shown, full screen, or windowed when asked for.
#pragma once

#include "ports/setup_dialog.hpp"

namespace tavir {

class PresetSetupDialog final : public SetupDialog {
public:
    explicit PresetSetupDialog(bool windowed) : windowed_(windowed) {}

    SetupAnswer run(const SetupOffer& offer) override {
        if (!windowed_) return {};
        return {SetupAnswer::Outcome::ok, offer.sound, WindowMode::windowed, 44100};
    }

private:
    bool windowed_;
};

}  // namespace tavir
