#include "sdl_message_box.hpp"

#include <SDL.h>

#include <string>

#include "interruptions.hpp"
#include "sdl_video.hpp"

namespace tavir {
namespace {

Uint32 box_flags(BoxKind kind) {
    switch (kind) {
    case BoxKind::warning: return SDL_MESSAGEBOX_WARNING;
    case BoxKind::information: return SDL_MESSAGEBOX_INFORMATION;
    case BoxKind::error: break;
    }
    return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

void SdlMessageBox::show(std::string_view text, std::string_view caption, BoxKind kind) {
    // Without a display SDL could wait on nothing.
    if (!display_reachable()) return;
    const std::string body(text);
    const std::string title(caption);
    interruptions::enter_box(exit_code_);
    // A signal that came just before: the box is dismissed as it opens.
    if (!interruptions::stop_requested()) {
        SDL_ShowSimpleMessageBox(box_flags(kind), title.c_str(), body.c_str(),
                                 window_ != nullptr ? window_->window : nullptr);
    }
    interruptions::leave_box();
}

}  // namespace tavir
