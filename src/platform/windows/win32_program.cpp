/*
 * Finds the executable's folder, and sends text to the standard streams if they lead somewhere or
 * can be tied to the parent's console, else to a box.
 */
#include "win32_program.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <cstdio>
#include <filesystem>

#include "loop/program.hpp"

namespace tavir {
namespace {

bool console_for_text() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return true;
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
    // Attaching alone does not connect the C streams, so both are reopened on the console; if
    // either fails, the box is used.
    return std::freopen("CONOUT$", "w", stdout) != nullptr && std::freopen("CONOUT$", "w", stderr) != nullptr;
}

}  // namespace

std::string program_folder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so it counts as unknown.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(path).parent_path().string();
}

void tell_on_console_or_box(const std::string& text, bool trouble) {
    if (console_for_text()) {
        tell_on_standard_streams(text, trouble);
    } else {
        MessageBoxA(nullptr, text.c_str(), "TAVIR", trouble ? MB_OK | MB_ICONERROR : MB_OK | MB_ICONINFORMATION);
    }
}

}  // namespace tavir
