/*
 * Messages go to stderr with a newline added; the title and flags are ignored.
 */
#include "platform/sdl_message_box.hpp"

#include <cstdio>
#include <string>

namespace tavir {

void SdlMessageBox::show(std::string_view text, std::string_view, unsigned) {
    std::fprintf(stderr, "%s\n", std::string(text).c_str());
}

}  // namespace tavir
