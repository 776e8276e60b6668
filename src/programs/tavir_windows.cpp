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

#include "echoed_message_box.hpp"
#include "openmpt_module.hpp"
#include "options.hpp"
#include "qpc_counter.hpp"
#include "run_show.hpp"
#include "win32_audio_device.hpp"
#include "win32_message_box.hpp"
#include "win32_setup_dialog.hpp"
#include "win32_window.hpp"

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
    const tavir::ShowOptions& options = line.options;

    tavir::Win32MessageBox win32_box;
    tavir::EchoedMessageBox message_box(win32_box);
    const std::unique_ptr<tavir::AudioDevice> audio = tavir::make_win32_audio_device();
    tavir::OpenmptDecoder decoder;
    const std::unique_ptr<tavir::Window> window = tavir::make_win32_window();
    tavir::QpcCounter counter;
    tavir::Win32SetupDialog dialog;
    tavir::Platform platform{*window, *audio, decoder, counter, message_box, message_box, dialog};
    tavir::ShowPlan plan{options};
    if (options.module) plan.module_path = plan.module_name = *options.module;
    return tavir::run_show(platform, plan).exit_code;
}
