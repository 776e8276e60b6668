// The show's entry point: builds the real platform and runs the show over it.
#include "app/show.hpp"
#include "platform/openmpt_sound.hpp"
#include "platform/sdl_display.hpp"
#include "platform/sdl_message_box.hpp"
#include "setup/gtk_setup_dialog.hpp"

int main() {
    tavir::SdlMessageBox message_box;
    tavir::OpenmptSound sound;
    tavir::SdlDisplay display;
    tavir::MonotonicCounter counter;
    tavir::GtkSetupDialog dialog(sound, message_box);
    tavir::Platform platform{display, sound, counter, message_box, dialog};
    return tavir::run_show(platform);
}
