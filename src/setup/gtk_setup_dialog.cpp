#include "setup/gtk_setup_dialog.hpp"

namespace tavir {

GtkSetupDialog::GtkSetupDialog(Sound& sound, MessageBox& message_box) : sound_(sound), message_box_(message_box) {}

// Until the dialog exists it "cannot be shown", so the show starts with its defaults.
int GtkSetupDialog::run(int32_t*, uint8_t*) { return -1; }

}  // namespace tavir
