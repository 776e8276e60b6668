#include "win32_message_box.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <string>

namespace tavir {

namespace {

// Errors and warnings are system-modal with the stop icon, as the mu-law
// warning of dialog 109 has always been.
UINT box_style(BoxKind kind) {
    switch (kind) {
    case BoxKind::information: return MB_OK | MB_ICONINFORMATION;
    case BoxKind::error:
    case BoxKind::warning: break;
    }
    return MB_OK | MB_ICONERROR | MB_SYSTEMMODAL;
}

}  // namespace

void Win32MessageBox::show(std::string_view text, std::string_view caption, BoxKind kind) {
    MessageBoxA(static_cast<HWND>(owner_), std::string(text).c_str(), std::string(caption).c_str(), box_style(kind));
}

}  // namespace tavir
