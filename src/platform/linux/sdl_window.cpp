#include "sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "interruptions.hpp"
#include "show_icon.hpp"
#include "platform/picture/timeline.hpp"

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

// True when the renderer's pixels are drawn by the CPU by its names: SDL's
// software renderer, or OpenGL on a software rasteriser (Mesa's llvmpipe,
// softpipe). Only a guess: a rasteriser not named here draws in software too.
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

// Whether the window's X server hands its clients a GPU's rendering: it
// offers DRI3 or DRI2. Xvfb, Xvnc, xrdp and a remote server offer neither, so
// OpenGL there draws in software. One round trip, where creating a renderer
// to ask it took 100 ms in a window and 300 ms full screen. Without an X
// window to ask (Wayland), only the renderer can tell.
bool may_render_on_a_gpu(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0;
    int first_event = 0;
    int first_error = 0;
    return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &first_event, &first_error) != 0 ||
           XQueryExtension(info.info.x11.display, "DRI2", &opcode, &first_event, &first_error) != 0;
}

// False only when SDL draws on X and the X server's root names no window
// manager (_NET_SUPPORTING_WM_CHECK); on any other display, true.
bool managed_by_a_window_manager() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return true;
    bool managed = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &remaining, &value) == Success) {
            managed = type == XA_WINDOW && count == 1;
        }
        if (value != nullptr) XFree(value);
    }
    XCloseDisplay(display);
    return managed;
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
    case SDLK_AUDIOPLAY: return Key::media_play_pause;
    case SDLK_AUDIOSTOP: return Key::media_stop;
    case SDLK_AUDIONEXT: return Key::media_next;
    case SDLK_AUDIOPREV: return Key::media_previous;
    default: return Key::unknown;
    }
}

// The keys that only change what other keys mean: AltGr, Caps Lock and Num
// Lock besides the four the key set names.
bool is_modifier(SDL_Keycode code) {
    switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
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

// On X, where the window's outermost corner is: that of the window manager's
// frame around it, or its own without one.
std::optional<SDL_Point> x11_frame_origin(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    ::Window top = info.info.x11.window;
    for (;;) {
        ::Window root = None;
        ::Window parent = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, top, &root, &parent, &children, &count) == 0) return std::nullopt;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == None) break;
        top = parent;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, top, &attributes) == 0) return std::nullopt;
    return SDL_Point{attributes.x, attributes.y};
}

// Puts the window's outermost corner back at origin. A window manager places
// the frame of a window asked to move there (the window's gravity is
// north-west), so the frame's size need not be known: SDL subtracts the one
// it last heard of, and just after a window gets its frame back that is still
// none, which moved it down and right by the frame's width at every return
// from full screen.
bool x11_move_frame(SDL_Window* window, SDL_Point origin) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    XMoveWindow(info.info.x11.display, info.info.x11.window, origin.x, origin.y);
    XFlush(info.info.x11.display);
    return true;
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
    // The raw X events tell a held key's auto-repeat from a fresh press. The
    // keys down are taken as the window appears: the presentation is chosen
    // after, and a key pressed meanwhile is a fresh one.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    note_keys_down();
    width_ = params.width;
    height_ = params.height;
    choose_presentation();
    if (shown_window_ != nullptr) shown_window_->window = window_;
    if (!windowed()) SDL_ShowCursor(SDL_DISABLE);

    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    cadence_ = RefreshCadence(std::chrono::duration_cast<RefreshCadence::Clock::duration>(std::chrono::seconds(1)) / hz);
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
    interruptions::keep_lost_display_reported();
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
        // Without a window manager nobody carries out the full-screen state,
        // and SDL waits for it: 21 sleeps, 100 ms on a bare X server.
        const Uint32 full_screen = managed_by_a_window_manager() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        window_ = SDL_CreateWindow(caption.c_str(), 0, 0, desktop.w, desktop.h,
                                   full_screen | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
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

// Each path the display offers is timed on a few black pictures and the
// cheapest kept, so a renderer that draws in software (Mesa's llvmpipe, any
// other) loses to our own scale however it names itself. The names still
// order the guess. TAVIR_PRESENT names one path to keep untimed, or several
// to time.
void SdlWindow::choose_presentation() {
    const char* asked = presentation_asked_for();
    const std::optional<PresentationRequest> request =
        asked != nullptr ? parse_presentation_request(asked) : std::nullopt;
    if (request && !request->timed() && set_up(request->paths[0])) return;
    std::vector<Presentation> paths;
    if (request && request->timed()) {
        paths = request->paths;
    } else {
        paths = {Presentation::server_scaled, Presentation::window_surface};
        // Without DRI the X server hands OpenGL no GPU: the renderer is then
        // known to draw in software, and creating one to time it costs 100-300 ms.
        if (may_render_on_a_gpu(window_)) paths.insert(paths.begin(), Presentation::renderer);
    }
    // Creating the renderer makes SDL open the window afresh, which takes the
    // other paths' hold on it: it is timed last.
    std::stable_partition(paths.begin(), paths.end(), [](Presentation p) { return p != Presentation::renderer; });
    std::vector<TimedPresentation> timed;
    for (const Presentation path : paths) {
        if (!set_up(path)) continue;
        const std::optional<Presentation> best = cheapest_presentation(timed);
        double bound = 0;
        for (const TimedPresentation& done : timed) {
            if (best && done.path == *best) bound = 4 * done.seconds;
        }
        const TimedPresentation t{path, time_presents(path, bound)};
        // A renderer that names no software rasteriser is the first guess, kept on a tie.
        const bool guessed = path == Presentation::renderer && !draws_in_software(renderer_);
        timed.insert(guessed ? timed.begin() : timed.end(), t);
        if (path != Presentation::renderer) tear_down(path);
    }
    const std::optional<Presentation> cheapest = cheapest_presentation(timed);
    if (cheapest && presentation_ == Presentation::renderer && renderer_ != nullptr && *cheapest != Presentation::renderer) {
        tear_down(Presentation::renderer);
    }
    if (cheapest && (*cheapest == Presentation::renderer ? renderer_ != nullptr : set_up(*cheapest))) return;
    // A window surface in another format and no XRender: the renderer
    // converts better than we would.
    if (!cheapest && std::find(paths.begin(), paths.end(), Presentation::renderer) == paths.end() &&
        set_up(Presentation::renderer)) {
        return;
    }
    const std::string error = SDL_GetError();
    close();
    fail("Cannot draw into the display window: " + error);
}

// Makes path the window's presentation, with a black first picture so nothing
// stale shows while the show starts; false where the display does not offer it.
bool SdlWindow::set_up(Presentation path) {
    repaint_all_ = true;
    drawn_surface_ = nullptr;
    server_stale_ = true;
    switch (path) {
    case Presentation::window_surface: {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!takes_our_pixels(surface)) return false;
        presentation_ = path;
        vsync_ = false;
        SDL_FillRect(surface, nullptr, 0);
        SDL_UpdateWindowSurface(window_);
        return true;
    }
    case Presentation::server_scaled:
        server_scaled_ = XRenderPresenter::open(window_);
        if (server_scaled_ == nullptr) return false;
        presentation_ = path;
        vsync_ = false;
        return true;
    case Presentation::renderer:
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) return false;
        // RGB888 is the 0x00RRGGBB word with its fourth byte ignored, as it must be.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (texture_ == nullptr) {
            tear_down(path);
            return false;
        }
        presentation_ = path;
        SDL_RendererInfo info{};
        vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
        return true;
    }
    return false;
}

void SdlWindow::tear_down(Presentation path) {
    switch (path) {
    case Presentation::window_surface: break;  // SDL keeps the window's surface
    case Presentation::server_scaled: server_scaled_.reset(); break;
    case Presentation::renderer:
        if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        prescaled_ = nullptr;
        prescaled_w_ = prescaled_h_ = 0;
        texture_ = nullptr;
        renderer_ = nullptr;
        break;
    }
}

// The least a present of a black picture changed everywhere costs on the
// path set up, in this process's CPU and the X server's (PresentStopwatch):
// the first, with the bars, warms it up, the rest are timed, each to the end
// of the server's work on it and without the wait for the refresh, which the
// renderer's vsync is turned off for. A path whose first timed present costs
// more than hopeless (when given) is not timed further: a slow renderer
// would hold up the start.
double SdlWindow::time_presents(Presentation path, double hopeless) {
    constexpr int presents = 6;
    KeptPicture black;
    black.start(width_, height_);
    timing_ = true;
    if (path == Presentation::renderer && vsync_) SDL_RenderSetVSync(renderer_, 0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ::Display* x = SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11
                       ? info.info.x11.display
                       : nullptr;
    PresentStopwatch watch(x != nullptr ? peer_process(ConnectionNumber(x)) : 0);
    double least = 0;
    for (int i = 0; i < presents; ++i) {
        watch.start();
        present(black, nullptr);
        if (x != nullptr) XSync(x, False);
        const double seconds = watch.stop();
        if (i == 1 || (i > 1 && seconds < least)) least = seconds;
        if (i == 1 && hopeless > 0 && least > hopeless) break;
    }
    if (path == Presentation::renderer && vsync_) SDL_RenderSetVSync(renderer_, 1);
    timing_ = false;
    return least;
}

bool SdlWindow::poll(WindowEvent& event) {
    if (window_ == nullptr) return false;
    // A hang-up, Ctrl-C or termination is the user closing the window, once.
    if (interruptions::stop_requested() && !stop_delivered_) {
        stop_delivered_ = true;
        event = WindowEvent{};
        event.kind = WindowEvent::Kind::close;
        return true;
    }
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
            // The keys down as the focus came, in order with the presses after
            // it: SDL reports the focus itself 200 ms late, and the keys asked
            // for then would take one pressed since for one held from before.
            if (x.type == KeymapNotify) fresh_keys_.keys_down_now(x.xkeymap.key_vector);
        }
        return false;
    case SDL_KEYDOWN: {
        const Key key = key_of(event.key.keysym.sym);
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::key;
        taken.key = key;
        taken.modifiers = modifiers_of(event.key.keysym.mod);
        taken.modifier_only = is_modifier(event.key.keysym.sym);
        taken.repeat = !fresh_keys_.counts(event.key.repeat != 0);
        return true;
    }
    case SDL_QUIT:
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::close;
        return true;
    case SDL_MOUSEMOTION:
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::pointer_move;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            taken = WindowEvent{};
            taken.kind = WindowEvent::Kind::close;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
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

void SdlWindow::present(const KeptPicture& picture, const TimelineView* timeline) {
    if (window_ == nullptr) fail("Cannot update the display: it is not open");
    // The picture the window shows already (the break, a paused player) is
    // left alone, at the same pace, until the window is uncovered or resized
    // or the timeline over it changes.
    const std::optional<TimelineView> timeline_now =
        timeline != nullptr && timeline->shown ? std::optional<TimelineView>(*timeline) : std::nullopt;
    const bool timeline_same = timeline_now == timeline_;
    timeline_ = timeline_now;
    if (!picture.any() && timeline_same && !repaint_all_) {
        wait_for_refresh();
        return;
    }
    const uint32_t* pixels = picture.picture();
    if (presentation_ == Presentation::renderer) {
        if (SDL_UpdateTexture(texture_, nullptr, pixels, width_ * 4) != 0) fail_sdl("Cannot copy the surface");
        present_with_renderer(pixels);
        repaint_all_ = false;
    } else if (presentation_ != Presentation::server_scaled || !present_server_scaled(picture)) {
        // Player mode's timeline, and scales too large for the server to
        // take exactly, are drawn in the window's surface.
        present_to_window_surface(picture);
        server_stale_ = true;
    }
}

bool SdlWindow::present_server_scaled(const KeptPicture& picture) {
    if (timeline_) return false;
    int output_w = 0;
    int output_h = 0;
    SDL_GetWindowSizeInPixels(window_, &output_w, &output_h);
    const Placement p = place_picture(width_, height_, output_w, output_h, shape_);
    if (!XRenderPresenter::takes(width_, height_, p)) return false;
    const bool moved = p.x != drawn_placement_.x || p.y != drawn_placement_.y || p.w != drawn_placement_.w ||
                       p.h != drawn_placement_.h;
    wait_for_refresh();
    if (!server_scaled_->present(picture.picture(), width_, height_, p, output_w, output_h, &picture,
                                 moved || repaint_all_ || server_stale_)) {
        fail("Cannot update the display: the X server refused its picture");
    }
    drawn_placement_ = p;
    drawn_surface_ = nullptr;  // the window surface's picture is no longer the window's
    repaint_all_ = false;
    server_stale_ = false;
    return true;
}

// The window also takes the desktop's place and size itself, as at its
// opening, for where no window manager carries out the full-screen request.
// A window comes back where it was; one opened full screen comes back at a
// fresh window's size, centred.
void SdlWindow::set_mode(WindowMode mode) {
    if (window_ == nullptr || mode == mode_) return;
    const bool full = mode == WindowMode::full_screen;
    if (full) {
        SDL_GetWindowPosition(window_, &window_rect_.x, &window_rect_.y);
        SDL_GetWindowSize(window_, &window_rect_.w, &window_rect_.h);
        const std::optional<SDL_Point> frame = x11_frame_origin(window_);
        window_frame_ = {frame.has_value(), frame ? frame->x : 0, frame ? frame->y : 0};
        SDL_Rect desktop{0, 0, width_ * 3, height_ * 3};
        SDL_GetDisplayBounds(0, &desktop);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, desktop.x, desktop.y);
        SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        fail_sdl(full ? "Cannot show the display full screen" : "Cannot show the display in a window");
    }
    if (!full) {
        if (window_rect_.w == 0) {
            SDL_Rect usable{0, 0, width_ * 3 * 3 / 2, height_ * 3 * 3 / 2};
            SDL_GetDisplayUsableBounds(0, &usable);
            const WindowSize size = fresh_window_size(width_, height_, usable.w, usable.h, shape_);
            window_rect_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h};
        }
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, window_rect_.w, window_rect_.h);
        if (!window_frame_.known || !x11_move_frame(window_, {window_frame_.x, window_frame_.y})) {
            SDL_SetWindowPosition(window_, window_rect_.x, window_rect_.y);
        }
    }
    mode_ = mode;
    drawn_surface_ = nullptr;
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
    if (timeline_) present_timeline_with_renderer(output_w, output_h, p);
    if (!vsync_) wait_for_refresh();
    SDL_RenderPresent(renderer_);
}

// A band darkened to about a quarter by the renderer, and the ink over it
// from a texture whose other pixels are clear.
void SdlWindow::present_timeline_with_renderer(int output_w, int output_h, const Placement& picture) {
    const TimelineBand band = timeline_band(output_w, output_h, picture);
    if (band.w <= 0 || band.h <= 0) return;
    if (timeline_texture_ == nullptr || timeline_texture_w_ != band.w || timeline_texture_h_ != band.h) {
        if (timeline_texture_ != nullptr) SDL_DestroyTexture(timeline_texture_);
        timeline_texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, band.w, band.h);
        if (timeline_texture_ == nullptr) fail_sdl("Cannot draw the timeline");
        SDL_SetTextureBlendMode(timeline_texture_, SDL_BLENDMODE_BLEND);
        timeline_texture_w_ = band.w;
        timeline_texture_h_ = band.h;
    }
    timeline_ink_.assign(static_cast<size_t>(band.w) * static_cast<size_t>(band.h), 0);
    TimelineBand at_origin = band;
    at_origin.x = 0;
    at_origin.y = 0;
    draw_timeline(timeline_ink_.data(), band.w, at_origin, timeline_->tick, timeline_->paused);
    const SDL_Rect rect{band.x, band.y, band.w, band.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 191);
    const bool drawn = SDL_UpdateTexture(timeline_texture_, nullptr, timeline_ink_.data(), band.w * 4) == 0 &&
                       SDL_RenderFillRect(renderer_, &rect) == 0 &&
                       SDL_RenderCopy(renderer_, timeline_texture_, nullptr, &rect) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!drawn) fail_sdl("Cannot draw the timeline");
}

// Of a picture the surface holds the one before, only the changes are drawn
// and sent.
void SdlWindow::present_to_window_surface(const KeptPicture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!takes_our_pixels(surface)) fail_sdl("Cannot update the display: its window surface is gone");
    const Placement p = place_picture(width_, height_, surface->w, surface->h, shape_);
    const bool moved = surface != drawn_surface_ || p.x != drawn_placement_.x || p.y != drawn_placement_.y ||
                       p.w != drawn_placement_.w || p.h != drawn_placement_.h;
    // The timeline's going leaves its band to paint black again.
    if (timeline_drawn_ && !timeline_) repaint_all_ = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) fail_sdl("Cannot update the display");
    if (moved || repaint_all_) SDL_FillRect(surface, nullptr, 0);
    auto* window_pixels = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    const bool whole = moved || repaint_all_;
    timeline_drawn_ = draw_picture_and_timeline(scaler_, picture.picture(), width_, height_, window_pixels, surface->w,
                                                surface->h, pitch, p, timeline_ ? &*timeline_ : nullptr,
                                                whole ? nullptr : &picture);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    wait_for_refresh();
    int result = 0;
    if (whole) {
        result = SDL_UpdateWindowSurface(window_);
    } else {
        sent_.clear();
        for (const PictureRect& r : scaler_.drawn()) sent_.push_back({r.x, r.y, r.w, r.h});
        if (timeline_) {
            const TimelineBand band = timeline_band(surface->w, surface->h, p);
            sent_.push_back({band.x, band.y, band.w, band.h});
        }
        if (!sent_.empty()) result = SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    }
    if (result != 0) fail_sdl("Cannot update the display");
    drawn_surface_ = surface;
    drawn_placement_ = p;
    repaint_all_ = false;
}

// At most one frame a display refresh where nothing else waits for it.
void SdlWindow::wait_for_refresh() {
    if (timing_) return;
    const auto wait = cadence_.before_present(RefreshCadence::Clock::now());
    if (wait > RefreshCadence::Clock::duration{}) std::this_thread::sleep_for(wait);
}

void SdlWindow::close() {
    // The show's window gone, only the fade is left.
    if (window_ != nullptr) interruptions::enter_fade();
    if (shown_window_ != nullptr && shown_window_->window == window_) shown_window_->window = nullptr;
    if (timeline_texture_ != nullptr) SDL_DestroyTexture(timeline_texture_);
    timeline_texture_ = nullptr;
    timeline_texture_w_ = timeline_texture_h_ = 0;
    timeline_drawn_ = false;
    window_rect_ = {};
    window_frame_ = {};
    tear_down(Presentation::server_scaled);
    tear_down(Presentation::renderer);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    drawn_surface_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    width_ = 0;
    height_ = 0;
}

}  // namespace tavir
