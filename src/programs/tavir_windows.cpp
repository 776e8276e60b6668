// The show's entry point on Windows: reads the command line, builds the Win32
// platform and runs the show over it.
#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device_sound.hpp"
#include "echoed_message_box.hpp"
#include "openmpt_module.hpp"
#include "options.hpp"
#include "preset_setup_dialog.hpp"
#include "qpc_counter.hpp"
#include "run_show.hpp"
#include "silent_audio_device.hpp"
#include "win32_audio_device.hpp"
#include "win32_message_box.hpp"
#include "win32_setup_dialog.hpp"
#include "win32_window.hpp"
#include "window_display.hpp"

namespace {

// Whether text can go to a console: stdout is redirected somewhere, or the
// program was started from a console it can write to.
bool console_for_text() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return true;
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
    return std::freopen("CONOUT$", "w", stdout) != nullptr && std::freopen("CONOUT$", "w", stderr) != nullptr;
}

// On the console when there is one, else in a message box; returns code.
int tell(const std::string& text, bool trouble, int code) {
    if (console_for_text()) {
        std::fputs(text.c_str(), trouble ? stderr : stdout);
        std::fflush(trouble ? stderr : stdout);
    } else {
        MessageBoxA(nullptr, text.c_str(), "TAVIR", trouble ? MB_OK | MB_ICONERROR : MB_OK | MB_ICONINFORMATION);
    }
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const tavir::CommandLine line =
        tavir::parse_command_line(std::vector<std::string>(__argv + (__argc > 0 ? 1 : 0), __argv + __argc), std::getenv);
    const std::string usage = tavir::usage_text("in the working directory");
    switch (line.action) {
    case tavir::CommandLine::Action::help:
        return tell(usage, false, 0);
    case tavir::CommandLine::Action::version:
        return tell(tavir::version_text(), false, 0);
    case tavir::CommandLine::Action::bad:
        return tell(line.complaint + "\n" + usage, true, 2);
    case tavir::CommandLine::Action::show:
        break;
    }
    for (const std::string& note : line.notes) std::fprintf(stderr, "%s\n", note.c_str());
    const tavir::ShowOptions& options = line.options;

    tavir::Win32MessageBox win32_box;
    tavir::EchoedMessageBox message_box(win32_box);
    const std::unique_ptr<tavir::AudioDevice> win32_audio = tavir::make_win32_audio_device();
    tavir::SilentAudioDevice silent_audio(*win32_audio);
    tavir::OpenmptDecoder decoder;
    tavir::DeviceSound sound(options.silent ? static_cast<tavir::AudioDevice&>(silent_audio) : *win32_audio, decoder);
    const std::unique_ptr<tavir::Window> window = tavir::make_win32_window();
    tavir::WindowDisplay display(*window, message_box, options.shape);
    tavir::QpcCounter counter;
    std::unique_ptr<tavir::SetupDialog> dialog;
    if (options.skip_setup) {
        dialog = std::make_unique<tavir::PresetSetupDialog>(options.windowed.value_or(false));
    } else {
        dialog = std::make_unique<tavir::Win32SetupDialog>(sound);
    }
    tavir::Platform platform{display, sound, counter, message_box, *dialog};
    platform.player = options.player;
    platform.start_tick = options.start;
    if (options.module) {
        platform.module_path = platform.module_name = *options.module;
    } else {
        platform.module_places = {std::string(tavir::default_module_path) + " (the working directory)"};
    }
    return tavir::run_show(platform);
}
