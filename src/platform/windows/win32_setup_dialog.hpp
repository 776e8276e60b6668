// The setup dialog on Windows: dialog 109 from the program's resources, over
// the toolkit-free dialog logic.
#pragma once

#include "ports/setup_dialog.hpp"

namespace tavir {

// The mu-law warning box is owned by the dialog.
class Win32SetupDialog final : public SetupDialog {
public:
    SetupAnswer run(const SetupOffer& offer) override;
};

}  // namespace tavir
