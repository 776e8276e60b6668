#include "sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "show_icon.hpp"

namespace tavir {
namespace {

[[noreturn]] void fail(const std::string& what) { throw WindowError(what); }

[[noreturn]] void fail_sdl(const std::string& what) { fail(what + ": " + SDL_GetError()); }

std::string no_display_message(const std::string& reason) {
    return "No display to show TAVIR on (" + reason +
           "). Start it from a desktop session, or export the show as a video "
           "with `tavir-render video` (make video).";
}

const char* environment(const char* name) {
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
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    const unsigned char* name = get_string(gl_renderer);
    if (name == nullptr) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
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

// The key an SDL key code stands for, and whether it is a modifier alone.
Key key_of(SDL_Keycode code) {
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9) || code == SDLK_SPACE ||
        code == SDLK_COMMA || code == SDLK_PERIOD) {
        return static_cast<Key>(code);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<uint32_t>(Key::f1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_TAB: return Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_PAGEUP: return Key::page_up;
    case SDLK_PAGEDOWN: return Key::page_down;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::alt;
    case SDLK_LGUI:
    case SDLK_RGUI: return Key::super;
    default: return Key::unknown;
    }
}

uint32_t modifiers_of(Uint16 mod) {
    uint32_t modifiers = 0;
    if ((mod & KMOD_SHIFT) != 0) modifiers |= modifier_shift;
    if ((mod & KMOD_CTRL) != 0) modifiers |= modifier_control;
    if ((mod & KMOD_ALT) != 0) modifiers |= modifier_alt;
    if ((mod & KMOD_GUI) != 0) modifiers |= modifier_super;
    return modifiers;
}

}  // namespace

SdlWindow::SdlWindow(ShowWindow* shown_window) : shown_window_(shown_window) {}

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::open(const WindowParams& params) {
    close();
    if (params.width <= 0 || params.height <= 0) {
        fail("Cannot open a window for pictures of " + std::to_string(params.width) + "x" + std::to_string(params.height));
    }
    shape_ = params.shape;
    mode_ = params.mode;

    start_video();
    open_window(params.title, params.width, params.height);
    width_ = params.width;
    height_ = params.height;
    choose_presentation();
    if (shown_window_ != nullptr) shown_window_->window = window_;
    if (!windowed()) SDL_ShowCursor(SDL_DISABLE);

    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    cadence_ = RefreshCadence(std::chrono::duration_cast<RefreshCadence::Clock::duration>(std::chrono::seconds(1)) / hz);

    // The raw X events tell a held key's auto-repeat from a fresh press.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    note_keys_down();
}

void SdlWindow::start_video() {
    // Our own window surface talks to the X server directly; SDL would
    // otherwise put it on a renderer, the very cost it is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (environment("SDL_VIDEODRIVER") == nullptr) {
        const char* drivers = video_drivers_to_try();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers != nullptr ? drivers : "");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail(no_display_message(missing_display_reason(SDL_GetError())));
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && is_invisible_video_driver(driver) && !video_driver_requested(driver)) {
        close();
        fail(no_display_message(missing_display_reason(std::string("only its invisible \"") + driver +
                                                       "\" driver started")));
    }
}

void SdlWindow::open_window(const std::string& caption, int width, int height) {
    if (windowed()) {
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
        const std::string error = SDL_GetError();
        close();
        fail("Cannot open the display window: " + error);
    }
    IconImage icon = show_icon();
    if (SDL_Surface* picture = icon.rgba.empty() ? nullptr
                                                 : SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                                      icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, picture);
        SDL_FreeSurface(picture);
    }
}

void SdlWindow::choose_presentation() {
    const char* asked = presentation_asked_for();
    const bool surface_asked = asked != nullptr && std::strcmp(asked, "surface") == 0;
    const bool renderer_asked = asked != nullptr && std::strcmp(asked, "renderer") == 0;
    if (!surface_asked) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ != nullptr && !renderer_asked && draws_in_software(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_ == nullptr && !renderer_asked) {
        if (takes_our_pixels(SDL_GetWindowSurface(window_))) {
            presentation_ = Presentation::window_surface;
            vsync_ = false;
            repaint_all_ = true;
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
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        close();
        fail("Cannot draw into the display window: " + error);
    }
    presentation_ = Presentation::renderer;
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // RGB888 is the 0x00RRGGBB word with its fourth byte ignored, as it must be.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr) {
        const std::string error = SDL_GetError();
        close();
        fail("Cannot create the display's picture: " + error);
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // A black first picture, so nothing stale shows while the show starts.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::poll(WindowEvent& event) {
    if (window_ == nullptr) return false;
    SDL_Event sdl_event;
    while (SDL_PollEvent(&sdl_event) != 0) {
        if (take_event(sdl_event, event)) return true;
    }
    return false;
}

bool SdlWindow::take_event(const SDL_Event& event, WindowEvent& taken) {
    switch (event.type) {
    case SDL_SYSWMEVENT:
        if (event.syswm.msg->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = event.syswm.msg->msg.x11.event;
            if (x.type == KeyPress) fresh_keys_.raw_press(x.xkey.keycode);
            if (x.type == KeyRelease) fresh_keys_.raw_release(x.xkey.keycode);
        }
        return false;
    case SDL_KEYDOWN: {
        const Key key = key_of(event.key.keysym.sym);
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::key;
        taken.key = key;
        taken.modifiers = modifiers_of(event.key.keysym.mod);
        taken.modifier_only = key == Key::shift || key == Key::control || key == Key::alt || key == Key::super;
        taken.repeat = !fresh_keys_.counts(event.key.repeat != 0);
        return true;
    }
    case SDL_QUIT:
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::close;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            taken = WindowEvent{};
            taken.kind = WindowEvent::Kind::close;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) note_keys_down();
            taken = WindowEvent{};
            taken.kind = WindowEvent::Kind::focus;
            taken.focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            repaint_all_ = true;
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaint_all_ = true;
            taken = WindowEvent{};
            taken.kind = WindowEvent::Kind::resize;
            taken.width = event.window.data1;
            taken.height = event.window.data2;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The keys down now were pressed before the window had them: they count
// only when pressed again.
void SdlWindow::note_keys_down() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window_ == nullptr || SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    char keymap[32] = {};
    XQueryKeymap(info.info.x11.display, keymap);
    fresh_keys_.keys_down_now(keymap);
}

void SdlWindow::present(const uint32_t* pixels) {
    if (window_ == nullptr) fail("Cannot update the display: it is not open");
    if (presentation_ == Presentation::renderer) {
        if (SDL_UpdateTexture(texture_, nullptr, pixels, width_ * 4) != 0) fail_sdl("Cannot copy the surface");
        present_with_renderer(pixels);
    } else {
        present_to_window_surface(pixels);
    }
}

void SdlWindow::set_mode(WindowMode mode) {
    if (window_ == nullptr || mode == mode_) return;
    const bool full = mode == WindowMode::full_screen;
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fail_sdl(full ? "Cannot show the display full screen" : "Cannot show the display in a window");
    }
    mode_ = mode;
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    repaint_all_ = true;
}

void SdlWindow::present_with_renderer(const uint32_t*) {
    int output_w = 0;
    int output_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &output_w, &output_h) != 0) fail_sdl("Cannot update the display");
    const Placement p = place_picture(width_, height_, output_w, output_h, shape_);
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    SDL_Texture* shown = texture_;
    if (needs_filter(p, width_, height_) && SDL_RenderTargetSupported(renderer_)) {
        // The sharp prescale first, nearest; then the rest of the way, linear.
        const int w = width_ * p.prescale_x;
        const int h = height_ * p.prescale_y;
        if (prescaled_ == nullptr || prescaled_w_ != w || prescaled_h_ != h) {
            if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (prescaled_ == nullptr) fail_sdl("Cannot scale the picture");
            SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
            prescaled_w_ = w;
            prescaled_h_ = h;
        }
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
    if (!vsync_) wait_for_refresh();
    SDL_RenderPresent(renderer_);
}

void SdlWindow::present_to_window_surface(const uint32_t* pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!takes_our_pixels(surface)) fail_sdl("Cannot update the display: its window surface is gone");
    const Placement p = place_picture(width_, height_, surface->w, surface->h, shape_);
    const bool moved = surface != drawn_surface_ || p.x != drawn_placement_.x || p.y != drawn_placement_.y ||
                       p.w != drawn_placement_.w || p.h != drawn_placement_.h;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail_sdl("Cannot update the display");
    if (moved || repaint_all_) SDL_FillRect(surface, nullptr, 0);
    scaler_.draw(pixels, width_, height_, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    wait_for_refresh();
    int result = 0;
    if (moved || repaint_all_) {
        result = SDL_UpdateWindowSurface(window_);
    } else {
        const SDL_Rect picture{p.x, p.y, p.w, p.h};
        result = SDL_UpdateWindowSurfaceRects(window_, &picture, 1);
    }
    if (result != 0) fail_sdl("Cannot update the display");
    drawn_surface_ = surface;
    drawn_placement_ = p;
    repaint_all_ = false;
}

// At most one frame a display refresh where nothing else waits for it.
void SdlWindow::wait_for_refresh() {
    const auto wait = cadence_.before_present(RefreshCadence::Clock::now());
    if (wait > RefreshCadence::Clock::duration{}) std::this_thread::sleep_for(wait);
}

void SdlWindow::close() {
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
