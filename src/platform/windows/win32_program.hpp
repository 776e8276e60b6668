// What the Windows program says of itself: where it is, and how it tells the
// user what the command line asked for.
#pragma once

#include <string>

namespace tavir {

// The folder tavir.exe is in, or "" when the system does not say.
std::string program_folder();

// On the console when there is one (stdout redirected somewhere, or the
// console the program was started from), else in a message box.
void tell_on_console_or_box(const std::string& text, bool trouble);

}  // namespace tavir
