// The show's entry point: reads the command line, builds the real platform and
// runs the show over it.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alsa_quiet.hpp"
#include "device_sound.hpp"
#include "echoed_message_box.hpp"
#include "gtk_setup_dialog.hpp"
#include "interruptions.hpp"
#include "module_search.hpp"
#include "monotonic_counter.hpp"
#include "openmpt_module.hpp"
#include "options.hpp"
#include "preset_setup_dialog.hpp"
#include "run_show.hpp"
#include "sdl_audio_device.hpp"
#include "sdl_message_box.hpp"
#include "sdl_window.hpp"
#include "silent_audio_device.hpp"
#include "window_display.hpp"

int main(int argc, char** argv) {
    const tavir::CommandLine line =
        tavir::parse_command_line(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::getenv);
    const std::string usage =
        tavir::usage_text("in the working directory, beside the program, then in\n" + tavir::installed_data_directory());
    switch (line.action) {
    case tavir::CommandLine::Action::help:
        std::fputs(usage.c_str(), stdout);
        return 0;
    case tavir::CommandLine::Action::version:
        std::fputs(tavir::version_text().c_str(), stdout);
        return 0;
    case tavir::CommandLine::Action::bad:
        std::fprintf(stderr, "%s\n%s", line.complaint.c_str(), usage.c_str());
        return 2;
    case tavir::CommandLine::Action::show:
        break;
    }
    for (const std::string& note : line.notes) std::fprintf(stderr, "%s\n", note.c_str());
    const tavir::ShowOptions& options = line.options;

    tavir::interruptions::install();
    // With no session bus, libdbus (through SDL) would start one for the X
    // display, dbus-launch --autolaunch, which outlives the show; nothing on
    // a bus started so serves the show, so none is started.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    tavir::keep_alsa_quiet();
    tavir::ShowWindow show_window;
    tavir::SdlMessageBox sdl_box(&show_window);
    tavir::EchoedMessageBox message_box(sdl_box);
    // The display's report is followed by exit 0, the other boxes by exit 1.
    tavir::SdlMessageBox sdl_report_box(&show_window, 0);
    tavir::EchoedMessageBox report_box(sdl_report_box);
    tavir::SdlAudioDevice sdl_audio;
    tavir::SilentAudioDevice silent_audio(sdl_audio);
    tavir::OpenmptDecoder decoder;
    tavir::DeviceSound sound(options.silent ? static_cast<tavir::AudioDevice&>(silent_audio) : sdl_audio, decoder);
    tavir::SdlWindow window(&show_window);
    tavir::WindowDisplay display(window, report_box, options.shape);
    tavir::MonotonicCounter counter;
    std::unique_ptr<tavir::SetupDialog> dialog;
    if (options.skip_setup) {
        dialog = std::make_unique<tavir::PresetSetupDialog>(options.windowed.value_or(false));
    } else {
        std::optional<int> preset_mode;
        if (options.windowed) preset_mode = *options.windowed ? 1 : 0;
        dialog = std::make_unique<tavir::GtkSetupDialog>(sound, message_box, preset_mode);
    }
    tavir::Platform platform{display, sound, counter, message_box, *dialog};
    platform.player = options.player;
    platform.start_tick = options.start;
    if (options.module) {
        platform.module_path = platform.module_name = *options.module;
    } else {
        const std::string program_dir = tavir::program_directory();
        platform.module_path = tavir::find_module(tavir::default_module_path, program_dir, tavir::file_state);
        platform.module_places = tavir::module_places(tavir::default_module_path, program_dir);
    }
    return tavir::run_show(platform);
}
