// The setup dialog as the page's form: the same lists, texts and order, the same logic.
#pragma once

#include <memory>

#include "ports/message_box.hpp"
#include "ports/setup_dialog.hpp"

namespace tavir {

// Shows the form, draws the setup logic's lists into it and forwards each change, OK (also
// Enter) and Cancel (also Escape) to the logic; returns when one of the two was pressed.
// Without a page it cannot be shown. The mu-law warning goes to message_box.
std::unique_ptr<SetupDialog> make_form_setup_dialog(MessageBox& message_box);

}  // namespace tavir
