// The show in a web page: the browser's platform layer under the same loop. The page calls
// tavir_run once for each showing, from the setup form to the end of the fade.
#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device_sound.hpp"
#include "echoed_message_box.hpp"
#include "canvas_window.hpp"
#include "form_setup_dialog.hpp"
#include "openmpt_module.hpp"
#include "moment.hpp"
#include "options.hpp"
#include "page_message_box.hpp"
#include "performance_counter.hpp"
#include "preset_setup_dialog.hpp"
#include "run_show.hpp"
#include "silent_audio_device.hpp"
#include "web_audio_device.hpp"
#include "window_display.hpp"

namespace {

bool last_run_ended_by_key = false;

// The options as the page passes them: one a line.
std::vector<std::string> lines_of(const char* text) {
    std::vector<std::string> lines;
    std::istringstream in(text != nullptr ? text : "");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" {

// The process's exit code for this showing. options holds the show's options, one a line, as
// the page translated them from its address (?aspect=4:3 is --aspect=4:3); fragment is the
// address's fragment, whose #t=TIME starts the show at that moment.
EMSCRIPTEN_KEEPALIVE int tavir_run(const char* options_text, const char* fragment) {
    tavir::PageMessageBox page_box;
    tavir::EchoedMessageBox message_box(page_box);
    tavir::CommandLine line =
        tavir::parse_command_line(lines_of(options_text), [](const char*) -> const char* { return nullptr; });
    // The address's #t=TIME is the moment to start at. A link that names none is no misuse of
    // the options, so its one line comes without the usage.
    const tavir::Moment moment = tavir::parse_fragment_moment(fragment != nullptr ? fragment : "");
    if (line.action == tavir::CommandLine::Action::show && !moment.error.empty()) {
        message_box.show("tavir: #t: " + moment.error, "TAVIR", 0x40);
        return 2;
    }
    if (moment.tick) line.options.start = *moment.tick;
    switch (line.action) {
    case tavir::CommandLine::Action::help:
    case tavir::CommandLine::Action::version:
    case tavir::CommandLine::Action::bad: {
        const std::string usage = tavir::usage_text("beside the page");
        const std::string text = line.action == tavir::CommandLine::Action::bad ? line.complaint + "\n" + usage
                                 : line.action == tavir::CommandLine::Action::help ? usage
                                                                                   : tavir::version_text();
        message_box.show(text, "TAVIR", 0x40);
        return line.action == tavir::CommandLine::Action::bad ? 2 : 0;
    }
    case tavir::CommandLine::Action::show:
        break;
    }
    const tavir::ShowOptions& options = line.options;
    tavir::AudioDevice& web_audio = tavir::page_audio_device();
    tavir::SilentAudioDevice silent_audio(web_audio);
    tavir::OpenmptDecoder decoder;
    tavir::DeviceSound sound(options.silent ? static_cast<tavir::AudioDevice&>(silent_audio) : web_audio, decoder);
    tavir::WindowDisplay display(tavir::page_canvas_window(), message_box, options.shape, tavir::KeyPlace::page);
    std::unique_ptr<tavir::SetupDialog> dialog;
    if (options.skip_setup) {
        dialog = std::make_unique<tavir::PresetSetupDialog>(options.windowed.value_or(false));
    } else {
        dialog = tavir::make_form_setup_dialog(sound, message_box);
    }
    tavir::Platform platform{display, sound, tavir::page_counter(), message_box, *dialog};
    platform.player = options.player;
    platform.start_tick = options.start;
    if (options.module) {
        platform.module_path = platform.module_name = *options.module;
    } else {
        platform.module_places = {std::string(tavir::default_module_path) + " beside the page"};
    }
    const int code = tavir::run_show(platform);
    last_run_ended_by_key = display.key_seen();
    return code;
}

// Whether the last showing was ended by a key (or a tap), rather than played to its end.
EMSCRIPTEN_KEEPALIVE int tavir_ended_by_key() { return last_run_ended_by_key ? 1 : 0; }

}  // extern "C"
