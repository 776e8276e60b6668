#include "win32_message_box.hpp"

#include <windows.h>
// windows.h renames MessageBox, ours included, to MessageBoxA.
#undef MessageBox

#include <string>

namespace tavir {

void Win32MessageBox::show(std::string_view text, std::string_view caption, unsigned flags) {
    MessageBoxA(static_cast<HWND>(owner_), std::string(text).c_str(), std::string(caption).c_str(), flags);
}

}  // namespace tavir
