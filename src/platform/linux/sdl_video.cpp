#include "sdl_video.hpp"

#include <SDL.h>

#include <strings.h>

#include <cstdlib>
#include <string>

#include "interruptions.hpp"

namespace tavir {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string no_display_message(const std::string& reason) {
    return "No display to show TAVIR on (" + reason +
           "). Start it from a desktop session, or export the show as a video "
           "with `tavir-render video` (make video).";
}

// The video drivers worth starting when SDL_VIDEODRIVER does not choose: the
// one the session's variables point to, and with neither set, the console's
// own graphics. SDL would otherwise also start Wayland's library without a
// Wayland session, which complains on stderr before we can say anything.
const char* video_drivers_to_try() {
    if (environment_value("WAYLAND_DISPLAY") != nullptr) return nullptr;  // SDL's own order
    if (environment_value("DISPLAY") != nullptr) return "x11";
    return "kmsdrm";
}

// Why no visible driver started, in the user's terms.
std::string missing_display_reason(const std::string& sdl_error) {
    std::string reason;
    if (const char* wayland = environment_value("WAYLAND_DISPLAY")) {
        reason = std::string("cannot reach the Wayland display \"") + wayland + "\" named by WAYLAND_DISPLAY";
        if (const char* x = environment_value("DISPLAY")) reason += std::string(", nor the X display \"") + x + "\"";
    } else if (const char* x = environment_value("DISPLAY")) {
        reason = std::string("cannot connect to the X display \"") + x + "\" named by DISPLAY";
    } else {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set, and the console's graphics cannot be opened";
    }
    if (!sdl_error.empty()) reason += "; SDL: " + sdl_error;
    return reason;
}

}  // namespace

[[noreturn]] void window_fail(const std::string& what) { throw WindowError(what); }

[[noreturn]] void window_fail_sdl(const std::string& what) { window_fail(what + ": " + SDL_GetError()); }

const char* environment_value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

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
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && !is_invisible_video_driver(driver);
    }
    if (video_driver_requested("offscreen") || video_driver_requested("dummy")) return false;
    return environment_value("DISPLAY") != nullptr || environment_value("WAYLAND_DISPLAY") != nullptr;
}

void start_visible_video() {
    // Our own window surface talks to the X server directly; SDL would
    // otherwise put it on a renderer, the very cost it is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (environment_value("SDL_VIDEODRIVER") == nullptr) {
        const char* drivers = video_drivers_to_try();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers != nullptr ? drivers : "");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) window_fail(no_display_message(missing_display_reason(SDL_GetError())));
    interruptions::keep_lost_display_reported();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && is_invisible_video_driver(driver) && !video_driver_requested(driver)) {
        const std::string reason = std::string("only its invisible \"") + driver + "\" driver started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        window_fail(no_display_message(missing_display_reason(reason)));
    }
}

}  // namespace tavir
