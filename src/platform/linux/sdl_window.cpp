#include "sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "interruptions.hpp"
#include "sdl_keys.hpp"
#include "show_icon.hpp"
#include "x11_frame.hpp"
#include "platform/picture/player_overlay.hpp"

namespace tavir {

SdlWindow::SdlWindow(ShowWindow* shown_window) : shown_window_(shown_window) {}

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::open(const WindowParams& params) {
    close();
    if (params.width <= 0 || params.height <= 0) {
        window_fail("Cannot open a window for pictures of " + std::to_string(params.width) + "x" +
                    std::to_string(params.height));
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
    start_visible_video();
    video_ = true;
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
        window_fail("Cannot open the display window: " + error);
    }
    IconImage icon = show_icon();
    if (SDL_Surface* picture = icon.rgba.empty() ? nullptr
                                                 : SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                                      icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, picture);
        SDL_FreeSurface(picture);
    }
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
    if (double_click_waiting_) {
        double_click_waiting_ = false;
        event = WindowEvent{};
        event.kind = WindowEvent::Kind::pointer_double;
        return true;
    }
    SDL_Event sdl_event;
    while (SDL_PollEvent(&sdl_event) != 0) {
        if (take_event(sdl_event, event)) return true;
    }
    return false;
}

// SDL sleeps on the X connection here, without polling, and leaves the event
// it woke for in the queue for poll.
void SdlWindow::wait_for_event(int milliseconds) {
    if (window_ == nullptr || interruptions::stop_requested()) return;
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SdlWindow::copy_text(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) std::fprintf(stderr, "tavir: cannot copy to the clipboard: %s\n", SDL_GetError());
}

bool SdlWindow::offer_download(const std::string&, const std::vector<uint8_t>&) { return false; }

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
        taken = pointer_event(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        taken = pointer_event(event.button.x, event.button.y);
        if (taken.on_timeline) {
            // A press on the track seeks there, and a drag from it goes on seeking.
            dragging_ = true;
            taken.kind = WindowEvent::Kind::seek;
            return true;
        }
        // The second press of a double click is a press too, as on the page:
        // the two pauses cancel and the picture goes full screen or back.
        taken = WindowEvent{};
        taken.kind = WindowEvent::Kind::pointer_press;
        double_click_waiting_ = event.button.clicks == 2;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) dragging_ = false;
        return false;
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
        case SDL_WINDOWEVENT_LEAVE:
            if (dragging_) return false;
            taken = WindowEvent{};
            taken.kind = WindowEvent::Kind::pointer_move;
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

// A move of the pointer to window point (x, y), over the timeline's track
// when it is there; while a drag from the track goes on, a seek.
WindowEvent SdlWindow::pointer_event(int x, int y) const {
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GetWindowSizeInPixels(window_, &output_w, &output_h);
    WindowEvent taken;
    taken.kind = dragging_ ? WindowEvent::Kind::seek : WindowEvent::Kind::pointer_move;
    if (window_w <= 0 || window_h <= 0) return taken;
    const std::optional<Ticks> tick = timeline_tick_at(output_w, output_h, width_, height_, shape_, x * output_w / window_w,
                                                       y * output_h / window_h, dragging_);
    taken.on_timeline = tick.has_value();
    taken.tick = tick.value_or(0);
    return taken;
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
        window_fail_sdl(full ? "Cannot show the display full screen" : "Cannot show the display in a window");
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

void SdlWindow::close() {
    // The show's window gone, only the fade is left.
    if (window_ != nullptr) interruptions::enter_fade();
    if (shown_window_ != nullptr && shown_window_->window == window_) shown_window_->window = nullptr;
    if (timeline_texture_ != nullptr) SDL_DestroyTexture(timeline_texture_);
    timeline_texture_ = nullptr;
    timeline_texture_w_ = timeline_texture_h_ = 0;
    timeline_drawn_ = false;
    dragging_ = false;
    double_click_waiting_ = false;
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
