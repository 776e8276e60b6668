// The show's entry point: the Linux ports under the loop's program.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/alsa_quiet.hpp"
#include "loop/echoed_message_box.hpp"
#include "platform/linux/gtk_setup_dialog.hpp"
#include "platform/linux/installed_places.hpp"
#include "platform/linux/interruptions.hpp"
#include "platform/linux/monotonic_counter.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "loop/program.hpp"
#include "platform/linux/sdl_audio_device.hpp"
#include "platform/linux/sdl_message_box.hpp"
#include "platform/linux/sdl_window.hpp"
#include "platform/linux/session_bus.hpp"
#include "platform/linux/mpris_controls.hpp"

// Parses the arguments and lets answer_command_line end the process early. Otherwise it builds the
// ports as locals, gathers them in a Platform and returns the exit code of run_show. The locals
// live until run_show has returned and are destroyed in reverse order of declaration.
int main(int argc, char** argv) {
    // Skips the program name: argc 3 yields two strings. With argc 0 the start stays at argv,
    // since argv + 1 would lie beyond the end of the range.
    const tavir::CommandLine line =
        tavir::parse_command_line(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::getenv);
    const tavir::ProgramSide side{tavir::tell_on_standard_streams, tavir::installed_places_text()};
    if (const auto code = tavir::answer_command_line(line, side)) return *code;
    tavir::interruptions::install();
    tavir::start_no_session_bus();
    tavir::keep_alsa_quiet();
    // Both SDL boxes and the window get this object's address, so it is declared before them and
    // outlives them.
    tavir::ShowWindow show_window;
    tavir::SdlMessageBox sdl_box(&show_window);
    tavir::EchoedMessageBox message_box(sdl_box);
    // The display's report is followed by exit 0, the other boxes by exit 1.
    tavir::SdlMessageBox sdl_report_box(&show_window, 0);
    tavir::EchoedMessageBox report_box(sdl_report_box);
    tavir::SdlAudioDevice audio;
    tavir::OpenmptDecoder decoder;
    tavir::SdlWindow window(&show_window);
    tavir::MonotonicCounter counter;
    tavir::GtkSetupDialog dialog(message_box);
    tavir::MprisControls media(tavir::installed_art_file());
    // The empty braces value-initialise the member before media, which positional initialisation
    // cannot skip.
    tavir::Platform platform{window, audio, decoder, counter, message_box, report_box, dialog, {}, &media};
    return tavir::run_show(platform, tavir::plan_show(line.options, tavir::installed_module_places())).exit_code;
}
