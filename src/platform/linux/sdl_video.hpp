// Which of SDL's video drivers put a picture where a person can see it.
#pragma once

#include <string_view>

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

// The show's open window, if any, handed from the display that opens it to
// the message boxes, which stay above it, even full screen.
struct ShowWindow {
    SDL_Window* window = nullptr;
};

}  // namespace tavir
