// The show's entry point on Windows: the Win32 ports under the loop's program.
#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "loop/echoed_message_box.hpp"
#include "platform/openmpt/openmpt_module.hpp"
#include "loop/program.hpp"
#include "platform/windows/qpc_counter.hpp"
#include "platform/windows/win32_audio_device.hpp"
#include "platform/windows/win32_message_box.hpp"
#include "platform/windows/win32_program.hpp"
#include "platform/windows/win32_setup_dialog.hpp"
#include "platform/windows/win32_window.hpp"

// Answers the command line first and returns early if that gives an exit code. Otherwise it sets
// up the Win32 ports and runs the show with the planned options and module places.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // WinMain's own parameters go unused; the C runtime's __argc and __argv supply the arguments,
    // less the program name when there is one.
    const tavir::CommandLine line =
        tavir::parse_command_line(std::vector<std::string>(__argv + (__argc > 0 ? 1 : 0), __argv + __argc), std::getenv);
    const tavir::ModulePlaces places{tavir::program_folder(), {}};
    const tavir::ProgramSide side{tavir::tell_on_console_or_box, "in the working directory, then beside the program"};
    // Tests whether there is a code, not its value, so an answer of 0 also ends the program here.
    if (const auto code = tavir::answer_command_line(line, side)) return *code;

    tavir::Win32MessageBox win32_box;
    tavir::EchoedMessageBox message_box(win32_box);
    const std::unique_ptr<tavir::AudioDevice> audio = tavir::make_win32_audio_device();
    tavir::OpenmptDecoder decoder;
    const std::unique_ptr<tavir::Window> window = tavir::make_win32_window();
    tavir::QpcCounter counter;
    tavir::Win32SetupDialog dialog;
    // The unique_ptrs keep ownership of window and audio until run_show has returned. One message
    // box fills both box places.
    tavir::Platform platform{*window, *audio, decoder, counter, message_box, message_box, dialog};
    return tavir::run_show(platform, tavir::plan_show(line.options, places)).exit_code;
}
