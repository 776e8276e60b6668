/*
 * Tells visible SDL video drivers from those that draw into memory only. Message boxes ask
 * display_reachable first, and the code that starts video uses the other two checks to reject an
 * unrequested invisible driver.
 */
#include "sdl_video.hpp"

#include <SDL.h>

#include <strings.h>

#include <cstdlib>
#include <string>

namespace tavir {
namespace {


bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool set_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool is_invisible_video_driver(std::string_view driver) {
    return same_name(driver, "offscreen") || same_name(driver, "dummy");
}

bool video_driver_requested(std::string_view driver) {
    const char* value = std::getenv("SDL_VIDEODRIVER");
    if (value == nullptr) return false;
    std::string_view list(value);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // For "x11,dummy" this compares "x11", then "dummy". Without a comma, substr takes the
        // whole rest.
        if (same_name(list.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

bool display_reachable() {
    // A running driver settles the answer; the environment is only consulted before SDL video
    // starts.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && !is_invisible_video_driver(driver);
    }
    if (video_driver_requested("offscreen") || video_driver_requested("dummy")) return false;
    return set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY");
}



}  // namespace tavir
