#include "sdl_message_box.hpp"

#include <SDL.h>

#include <string>

#include "sdl_video.hpp"

namespace tavir {
namespace {

// The icon part of the flags: 0x10 stop, 0x30 exclamation, 0x40 information.
Uint32 box_kind(unsigned flags) {
    switch (flags & 0xF0u) {
    case 0x30u:
        return SDL_MESSAGEBOX_WARNING;
    case 0x40u:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return SDL_MESSAGEBOX_ERROR;
    }
}

}  // namespace

void SdlMessageBox::show(std::string_view text, std::string_view caption, unsigned flags) {
    // Without a display SDL could wait on nothing.
    if (!display_reachable()) return;
    const std::string body(text);
    const std::string title(caption);
    SDL_ShowSimpleMessageBox(box_kind(flags), title.c_str(), body.c_str(), window_ != nullptr ? window_->window : nullptr);
}

}  // namespace tavir
