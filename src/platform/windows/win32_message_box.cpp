#include "win32_message_box.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <cstdio>
#include <string>

namespace tavir {

void Win32MessageBox::show(std::string_view text, std::string_view caption, unsigned flags) {
    const std::string text_z(text);
    const std::string caption_z(caption);
    std::fprintf(stderr, "%s: %s\n", caption_z.c_str(), text_z.c_str());
    MessageBoxA(static_cast<HWND>(owner_), text_z.c_str(), caption_z.c_str(), flags);
}

}  // namespace tavir
