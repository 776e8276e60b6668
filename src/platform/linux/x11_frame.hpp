// On X, the show's window as the window manager frames it.
#pragma once

#include <SDL_rect.h>
#include <SDL_video.h>

#include <optional>

namespace tavir {

// False only when SDL draws on X and the X server's root names no window
// manager (_NET_SUPPORTING_WM_CHECK); on any other display, true.
bool managed_by_a_window_manager();

// On X, where the window's outermost corner is: that of the window manager's
// frame around it, or its own without one.
std::optional<SDL_Point> x11_frame_origin(SDL_Window* window);

// Puts the window's outermost corner back at origin; false off X.
bool x11_move_frame(SDL_Window* window, SDL_Point origin);

}  // namespace tavir
