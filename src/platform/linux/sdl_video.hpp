// Which of SDL's video drivers put a picture where a person can see it.
#pragma once

#include <string>
#include <string_view>

#include "ports/window.hpp"

struct SDL_Window;

namespace tavir {

// SDL's drivers that draw into memory only: "offscreen" and "dummy".
bool is_invisible_video_driver(std::string_view driver);

// True when SDL_VIDEODRIVER (one name or a comma-separated list) names driver.
bool video_driver_requested(std::string_view driver);

// Whether a window could be shown now: SDL video runs on a visible driver, or
// none runs yet and DISPLAY or WAYLAND_DISPLAY is set and no invisible driver
// is asked for.
bool display_reachable();

// Starts SDL's video on a driver that shows a picture: the one SDL_VIDEODRIVER
// names, else the session's (X, Wayland) or the console's graphics. Throws
// WindowError saying why there is no display to show the show on, and where
// to turn (the video export), when none starts.
void start_visible_video();

// The value of an environment variable that is set to something; null otherwise.
const char* environment_value(const char* name);

// Throw WindowError with what, and with SDL's last error after it.
[[noreturn]] void window_fail(const std::string& what);
[[noreturn]] void window_fail_sdl(const std::string& what);

// The show's open window, if any, handed from the display that opens it to
// the message boxes, which stay above it, even full screen.
struct ShowWindow {
    SDL_Window* window = nullptr;
};

}  // namespace tavir
