// The user's text as our messages show it.
#pragma once

#include <string>
#include <string_view>

namespace tavir {

// text in double quotes, on one line and harmless to a terminal: a quote or a
// backslash gets a backslash, a newline or tab reads \n or \t, and every other
// byte outside printable ASCII (escape codes, and UTF-8, whose bytes a
// terminal may take for controls) reads \xHH.
std::string quoted(std::string_view text);

}  // namespace tavir
