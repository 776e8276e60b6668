/*
 * Opens one SDL window and shows the show's picture in it, frame by frame. open starts SDL video,
 * creates the window and picks one of two ways to present: an SDL renderer with a texture, or the
 * window's own surface. For each frame copy_to_console uploads the pixels if a renderer is used,
 * and update places, scales and shows them. Window and key events are taken in key, which also
 * marks the surface for a full repaint, so it has to be called between frames. Failures are thrown
 * as DisplayError, and close_window undoes whatever part of the opening was done.
 */
#include "sdl_display.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "sdl_message_box.hpp"
#include "show_icon.hpp"

namespace tavir {
namespace {

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

// Reads SDL's error text at the call, so no other SDL call should come between the failure and
// this.
[[noreturn]] void fail_sdl(const std::string& what) { fail(what + ": " + SDL_GetError()); }

std::string no_display_message(const std::string& reason) {
    return "No display to show TAVIR on (" + reason +
           "). Start it from a desktop session, or export the show as a video "
           "with `tavir-render video` (make video).";
}

const char* environment(const char* name) {
    // A variable set to nothing counts as unset, so DISPLAY= does not lead to the x11 driver.
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The video drivers worth starting when SDL_VIDEODRIVER does not choose: the
// one the session's variables point to, and with neither set, the console's
// own graphics. SDL would otherwise also start Wayland's library without a
// Wayland session, which complains on stderr before we can say anything.
const char* video_drivers_to_try() {
    if (environment("WAYLAND_DISPLAY") != nullptr) return nullptr;  // SDL's own order
    if (environment("DISPLAY") != nullptr) return "x11";
    return "kmsdrm";
}

// Why no visible driver started, in the user's terms.
std::string missing_display_reason(const std::string& sdl_error) {
    std::string reason;
    if (const char* wayland = environment("WAYLAND_DISPLAY")) {
        reason = std::string("cannot reach the Wayland display \"") + wayland + "\" named by WAYLAND_DISPLAY";
        if (const char* x = environment("DISPLAY")) reason += std::string(", nor the X display \"") + x + "\"";
    } else if (const char* x = environment("DISPLAY")) {
        reason = std::string("cannot connect to the X display \"") + x + "\" named by DISPLAY";
    } else {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set, and the console's graphics cannot be opened";
    }
    if (!sdl_error.empty()) reason += "; SDL: " + sdl_error;
    return reason;
}

// True when the renderer's pixels are drawn by the CPU: SDL's software
// renderer, or OpenGL on a software rasteriser (Mesa's llvmpipe, softpipe).
bool draws_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Whenever the renderer cannot be identified the answer is false, which keeps it in use.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0) return true;
    // Six characters are compared so that "opengles2" passes as well as "opengl". Other backends
    // have no GL name to ask for and count as hardware.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    const unsigned char* name = get_string(gl_renderer);
    if (name == nullptr) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    // Searched for as parts of the name, because the GL string usually carries more, such as a
    // version after "llvmpipe".
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (gl.find(software) != std::string::npos) return true;
    }
    return false;
}

// TAVIR_PRESENT=renderer or =surface overrides the choice, for a machine where
// it guesses wrong.
const char* presentation_asked_for() { return environment("TAVIR_PRESENT"); }

// The window surface formats that hold our pixel word as it is.
bool takes_our_pixels(const SDL_Surface* surface) {
    return surface != nullptr && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                                  surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

SdlDisplay::SdlDisplay(ShowWindow* shown_window, PictureShape shape) : shape_(shape), shown_window_(shown_window) {}

SdlDisplay::~SdlDisplay() { close_window(); }

void SdlDisplay::create_console() {
    // Closes a window left from an earlier run first. The seen key is forgotten here and not in
    // open, so it lasts until the next create_console.
    close_window();
    start_console();
    key_seen_ = false;
}

void SdlDisplay::open(std::string_view title, int width, int height) {
    check_can_open(window_ != nullptr, width, height);

    start_video();
    // The size is stored once the window exists and before choose_presentation, which creates the
    // texture from width_ and height_.
    open_window(std::string(title), width, height);
    width_ = width;
    height_ = height;
    choose_presentation();
    // Published only after a way to present was found; the failures before this point close the
    // window again.
    if (shown_window_ != nullptr) shown_window_->window = window_;
    if (!windowed()) SDL_ShowCursor(SDL_DISABLE);

    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it does not know it. The fallback of 60 makes the cadence's
    // interval about 16.7 ms.
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    cadence_ = RefreshCadence(std::chrono::duration_cast<RefreshCadence::Clock::duration>(std::chrono::seconds(1)) / hz);

    // The raw X events tell a held key's auto-repeat from a fresh press.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    note_keys_down();
}

void SdlDisplay::start_video() {
    // Our own window surface talks to the X server directly; SDL would
    // otherwise put it on a renderer, the very cost it is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A driver named by the user is left to SDL; the hint is set only when the variable is unset
    // or empty.
    if (environment("SDL_VIDEODRIVER") == nullptr) {
        const char* drivers = video_drivers_to_try();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers != nullptr ? drivers : "");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail(no_display_message(missing_display_reason(SDL_GetError())));
    // Set right after the successful start, so that close_window matches it with exactly one
    // SDL_QuitSubSystem.
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can start successfully on a driver that shows nothing. That is an error here unless
    // SDL_VIDEODRIVER names the driver, as a test run might.
    if (driver != nullptr && is_invisible_video_driver(driver) && !video_driver_requested(driver)) {
        close_window();
        fail(no_display_message(missing_display_reason(std::string("only its invisible \"") + driver +
                                                       "\" driver started")));
    }
}

void SdlDisplay::open_window(const std::string& caption, int width, int height) {
    if (windowed()) {
        // Stands as a guess if SDL cannot give the usable area. A 320x200 picture gets 1440x900,
        // and two thirds of that is 960x600, three times the picture.
        SDL_Rect usable{0, 0, width * 3 * 3 / 2, height * 3 * 3 / 2};
        SDL_GetDisplayUsableBounds(0, &usable);
        const WindowSize size = fresh_window_size(width, height, usable.w, usable.h, shape_);
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    } else {
        // Desktop-sized from the start, so the picture fills the screen even
        // where no window manager carries out the full-screen request.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
            desktop.w = width * 3;
            desktop.h = height * 3;
        }
        window_ = SDL_CreateWindow(caption.c_str(), 0, 0, desktop.w, desktop.h,
                                   SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (window_ == nullptr) {
        // Copied before close_window, whose SDL calls could replace the error text.
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot open the display window: " + error);
    }
    IconImage icon = show_icon();
    // The surface borrows icon's pixels, so icon must outlive it. SDL keeps its own copy for the
    // window, so the surface can be freed at once. Without an icon the window opens all the same.
    if (SDL_Surface* picture = icon.rgba.empty() ? nullptr
                                                 : SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                                      icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, picture);
        SDL_FreeSurface(picture);
    }
}

void SdlDisplay::choose_presentation() {
    const char* asked = presentation_asked_for();
    // Any value other than "surface" or "renderer" counts as no request, and the choice is made
    // below.
    const bool surface_asked = asked != nullptr && std::strcmp(asked, "surface") == 0;
    const bool renderer_asked = asked != nullptr && std::strcmp(asked, "renderer") == 0;
    if (!surface_asked) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        // Second try without asking for vsync; wait_for_refresh then does the pacing.
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ != nullptr && !renderer_asked && draws_in_software(renderer_)) {
        // The renderer has to go before the window surface is asked for, since SDL does not allow
        // both on one window.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_ == nullptr && !renderer_asked) {
        if (takes_our_pixels(SDL_GetWindowSurface(window_))) {
            presentation_ = Presentation::window_surface;
            vsync_ = false;
            repaint_all_ = true;
            // No surface drawn yet, so the first present_to_window_surface sees a change and
            // paints the whole window.
            drawn_surface_ = nullptr;
            // A black first picture, so nothing stale shows while the show starts.
            SDL_Surface* surface = SDL_GetWindowSurface(window_);
            SDL_FillRect(surface, nullptr, 0);
            SDL_UpdateWindowSurface(window_);
            return;
        }
        // A surface in another format: the renderer converts better than we would.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    }
    // Reached with no renderer when both creations failed for an explicit "renderer" request,
    // which gets no surface instead, or when the last resort above failed.
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot draw into the display window: " + error);
    }
    presentation_ = Presentation::renderer;
    SDL_RendererInfo info{};
    // Asks what the renderer really does, since it may have been created without vsync.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // RGB888 is the 0x00RRGGBB word with its fourth byte ignored, as it must be.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
        const std::string error = SDL_GetError();
        close_window();
        fail("Cannot create the display's picture: " + error);
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // Nearest keeps pixel edges sharp, both when drawn straight to the window and in the prescale
    // step.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // A black first picture, so nothing stale shows while the show starts.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

int SdlDisplay::width() {
    check_open(window_ != nullptr);
    return width_;
}

int SdlDisplay::height() {
    check_open(window_ != nullptr);
    return height_;
}

// Empties the event queue on each call, so exposures, resizes and raw key events are handled here
// too, not only the answer to the question.
bool SdlDisplay::key() {
    check_open(window_ != nullptr);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) take_event(event);
    return key_seen_;
}

void SdlDisplay::take_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_SYSWMEVENT:
        // Only informs fresh_keys_; whether the press counts is decided at SDL_KEYDOWN.
        if (event.syswm.msg->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = event.syswm.msg->msg.x11.event;
            if (x.type == KeyPress) fresh_keys_.raw_press(x.xkey.keycode);
            if (x.type == KeyRelease) fresh_keys_.raw_release(x.xkey.keycode);
        }
        break;
    case SDL_KEYDOWN:
        if (fresh_keys_.counts(event.key.repeat != 0)) key_seen_ = true;
        break;
    case SDL_QUIT:
        key_seen_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            key_seen_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            note_keys_down();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaint_all_ = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// The keys down now were pressed before the window had them: they count
// only when pressed again.
void SdlDisplay::note_keys_down() {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    if (window_ == nullptr || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    // One bit for each of X's 256 key codes, 32 bytes in all, as XQueryKeymap fills it.
    char keymap[32] = {};
    XQueryKeymap(info.info.x11.display, keymap);
    fresh_keys_.keys_down_now(keymap);
}

void SdlDisplay::copy_to_console() {
    const std::vector<uint32_t>& surface = surface_to_copy(window_ != nullptr, width_, height_);
    // Uploads only for the renderer; the other path reads surface_pixels() in update. The pitch is
    // in bytes: 320 pixels of four bytes make 1280.
    if (presentation_ == Presentation::renderer && SDL_UpdateTexture(texture_, nullptr, surface.data(), width_ * 4) != 0) {
        fail_sdl("Cannot copy the surface");
    }
}

void SdlDisplay::update() {
    check_can_update(window_ != nullptr);
    if (presentation_ == Presentation::renderer) {
        present_with_renderer();
    } else {
        present_to_window_surface();
    }
}

void SdlDisplay::present_with_renderer() {
    int output_w = 0;
    int output_h = 0;
    // The size in real pixels, which on a high-DPI display is larger than the window's. Asked each
    // frame, so a resize needs no other handling here.
    if (SDL_GetRendererOutputSize(renderer_, &output_w, &output_h) != 0) fail_sdl("Cannot update the display");
    const Placement p = place_picture(width_, height_, output_w, output_h, shape_);
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    SDL_Texture* shown = texture_;
    // Without render targets the texture is drawn straight to its place, nearest only.
    if (needs_filter(p, width_, height_) && SDL_RenderTargetSupported(renderer_)) {
        // The sharp prescale first, nearest; then the rest of the way, linear.
        const int w = width_ * p.prescale_x;
        const int h = height_ * p.prescale_y;
        // Kept between frames and made anew only when its size changes. A 320x200 picture with
        // prescales 3 and 4 needs 960x800.
        if (prescaled_ == nullptr || prescaled_w_ != w || prescaled_h_ != h) {
            if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (prescaled_ == nullptr) fail_sdl("Cannot scale the picture");
            SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
            prescaled_w_ = w;
            prescaled_h_ = h;
        }
        // The target must be set back to the window, or the clear and copy below would land in
        // prescaled_.
        if (SDL_SetRenderTarget(renderer_, prescaled_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0 ||
            SDL_SetRenderTarget(renderer_, nullptr) != 0) {
            fail_sdl("Cannot scale the picture");
        }
        shown = prescaled_;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, shown, nullptr, &target) != 0) {
        fail_sdl("Cannot update the display");
    }
    // With vsync SDL_RenderPresent waits by itself; a second wait would only delay the frame.
    if (!vsync_) wait_for_refresh();
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::present_to_window_surface() {
    // Fetched every frame because SDL replaces the surface when the window is resized, and an old
    // pointer would then be invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!takes_our_pixels(surface)) fail_sdl("Cannot update the display: its window surface is gone");
    const Placement p = place_picture(width_, height_, surface->w, surface->h, shape_);
    const bool moved = surface != drawn_surface_ || p.x != drawn_placement_.x || p.y != drawn_placement_.y ||
                       p.w != drawn_placement_.w || p.h != drawn_placement_.h;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail_sdl("Cannot update the display");
    // Clears the black bars too, which the scaled picture does not cover.
    if (moved || repaint_all_) SDL_FillRect(surface, nullptr, 0);
    // SDL gives the pitch in bytes and the scaler takes pixels: 3840 bytes are 960 pixels.
    scaler_.draw(surface_pixels(), width_, height_, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    wait_for_refresh();
    int result = 0;
    if (moved || repaint_all_) {
        result = SDL_UpdateWindowSurface(window_);
    } else {
        const SDL_Rect picture{p.x, p.y, p.w, p.h};
        // With the bars unchanged, only the picture's rectangle is sent.
        result = SDL_UpdateWindowSurfaceRects(window_, &picture, 1);
    }
    if (result != 0) fail_sdl("Cannot update the display");
    // Recorded only after a successful send; a failure throws first and leaves repaint_all_ as it
    // was.
    drawn_surface_ = surface;
    drawn_placement_ = p;
    repaint_all_ = false;
}

// At most one frame a display refresh where nothing else waits for it.
void SdlDisplay::wait_for_refresh() {
    const auto wait = cadence_.before_present(RefreshCadence::Clock::now());
    if (wait > RefreshCadence::Clock::duration{}) std::this_thread::sleep_for(wait);
}

void SdlDisplay::destroy_console() {
    close_window();
    end_console();
}

void SdlDisplay::report(const DisplayError& error) {
    // The box stays above the window if one is still published, and shows nothing when no display
    // is reachable.
    SdlMessageBox box(shown_window_);
    box.show(error.what(), "TAVIR - display error", box_error_flags);
}

// Works from any state, half opened or closed already, as each handle is checked and then cleared.
// Textures go before their renderer, the renderer before its window, and the video subsystem last.
void SdlDisplay::close_window() {
    // Withdraws only this display's own window, not one that another owner has published since.
    if (shown_window_ != nullptr && shown_window_->window == window_) shown_window_->window = nullptr;
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    prescaled_ = nullptr;
    prescaled_w_ = prescaled_h_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    drawn_surface_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    width_ = 0;
    height_ = 0;
}

}  // namespace tavir
