// The setup dialog as a GTK 3 window over the toolkit-free dialog logic.
#pragma once

#include "ports/message_box.hpp"
#include "ports/setup_dialog.hpp"

namespace tavir {

// Opens centred on the screen, its layout in proportion to the desktop's
// font; the mu-law warning goes to message_box.
class GtkSetupDialog final : public SetupDialog {
public:
    explicit GtkSetupDialog(MessageBox& message_box) : message_box_(message_box) {}
    SetupAnswer run(const SetupOffer& offer) override;

private:
    MessageBox& message_box_;
};

}  // namespace tavir
