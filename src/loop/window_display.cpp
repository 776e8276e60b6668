/*
 * Puts a step-by-step console over one window, using flags to reject calls that come too early or
 * twice. A console and a format must exist before open, and an open display plus a surface of
 * equal size before copy_to_console; update then presents the copied picture. Input takes a
 * separate path: key drains the window's events and sorts them into a sticky key flag, a queue
 * read by next_control, pointer state, or an immediate mode switch. Nothing is collected unless
 * key is called.
 */
#include "window_display.hpp"

#include <string>

namespace tavir {
namespace {

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

// The window's failures are the console's.
template <typename Call>
auto through_window(Call call) {
    // Only WindowError is translated; other exceptions pass unchanged. The call's result is
    // returned by value, and calls returning void work too.
    try {
        return call();
    } catch (const WindowError& error) {
        throw DisplayError(error.what());
    }
}

}  // namespace

// Both references are kept, not owned, so the window must outlive this object: the destructor may
// still close it.
WindowDisplay::WindowDisplay(Window& window, MessageBox& message_box, PictureShape shape, KeyPlace place)
    : window_(window), message_box_(message_box), shape_(shape), place_(place) {}

WindowDisplay::~WindowDisplay() { close_window(); }

// Clears windowed_, so set_option has to come after this call and before open. The format, surface
// size and key mode are left as they were.
void WindowDisplay::create_console() {
    close_window();
    console_ = true;
    windowed_ = false;
    key_seen_ = false;
}

void WindowDisplay::create_format() { format_ = true; }

// Needs an exact match; other options are ignored without an error.
void WindowDisplay::set_option(std::string_view option) {
    if (option == "windowed output") windowed_ = true;
}

void WindowDisplay::open(std::string_view title, int width, int height) {
    if (!console_) fail("Cannot open the display: no console was created");
    if (!format_) fail("Cannot open the display: no pixel format was created");
    if (open_) fail("Cannot open the display: it is already open");
    if (width <= 0 || height <= 0) fail("Cannot open a display of " + std::to_string(width) + "x" + std::to_string(height));
    const WindowParams params{std::string(title), width, height, windowed_ ? WindowMode::windowed : WindowMode::full_screen,
                          shape_};
    through_window([&] { window_.open(params); });
    // Reached only if the window opened, so after a failure the display still counts as closed and
    // open can be tried again.
    open_ = true;
    window_mode_ = params.mode;
    // Controls and pointer state left from an earlier window must not act on this one.
    controls_.clear();
    pointer_moved_ = false;
    hover_.reset();
    width_ = width;
    height_ = height;
    console_picture_.start(width, height);
}

int WindowDisplay::width() {
    if (!open_) fail("The display is not open");
    return width_;
}

int WindowDisplay::height() {
    if (!open_) fail("The display is not open");
    return height_;
}

void WindowDisplay::create_surface(int width, int height) {
    if (width <= 0 || height <= 0) fail("Cannot create a surface of " + std::to_string(width) + "x" + std::to_string(height));
    surface_width_ = width;
    surface_height_ = height;
}

bool WindowDisplay::key() {
    if (!open_) fail("The display is not open");
    WindowEvent event;
    // Empties the whole queue even after a key is found, so later events are still sorted in the
    // same call.
    while (through_window([&] { return window_.poll(event); })) {
        switch (event.kind) {
        case WindowEvent::Kind::key:
            take_key(event);
            break;
        case WindowEvent::Kind::close: key_seen_ = true; break;
        case WindowEvent::Kind::pointer_move:
            pointer_moved_ = true;
            hover_ = event.on_timeline ? std::optional<Ticks>(event.tick) : std::nullopt;
            break;
        case WindowEvent::Kind::pointer_press:
            // Outside player mode a click ends the show only on the page,
            // where a phone has no key to end it with.
            take_action(mode_ == KeyMode::player ? KeyAction::pause_or_resume
                        : place_ == KeyPlace::page ? KeyAction::end_show
                                                   : KeyAction::none);
            break;
        case WindowEvent::Kind::pointer_double:
            if (mode_ == KeyMode::player) take_action(KeyAction::toggle_full_screen);
            break;
        case WindowEvent::Kind::seek:
            if (mode_ == KeyMode::player) {
                // Queued directly because take_control discards KeyAction::none; here the tick
                // carries the meaning.
                controls_.push_back({KeyAction::none, event.tick});
                // The preview follows a drag along the timeline.
                pointer_moved_ = true;
                hover_ = event.tick;
            }
            break;
        case WindowEvent::Kind::resize:
        case WindowEvent::Kind::focus: break;
        }
    }
    return key_seen_;
}

// While the keys' card is shown, any key but a modifier alone hides it and
// does nothing else: Escape closes the card, not the show.
void WindowDisplay::take_key(const WindowEvent& event) {
    const bool card_shown = mode_ == KeyMode::player && timeline_ && timeline_->help;
    if (card_shown && !event.modifier_only) {
        // Two fresh presses before the next show_timeline queue one toggle_help: the first sets
        // card_hidden_, the second is swallowed. A second toggle would bring the card back.
        if (!event.repeat && !card_hidden_) {
            controls_.push_back({KeyAction::toggle_help, std::nullopt});
            card_hidden_ = true;
        }
        return;
    }
    take_control(key_control(event, mode_, place_));
}

void WindowDisplay::take_action(KeyAction action) { take_control({action, std::nullopt}); }

void WindowDisplay::take_control(const Control& control) {
    switch (control.action) {
    case KeyAction::none: return;
    case KeyAction::end_show: key_seen_ = true; return;
    case KeyAction::toggle_full_screen: {
        const WindowMode next =
            window_mode_ == WindowMode::windowed ? WindowMode::full_screen : WindowMode::windowed;
        through_window([&] { window_.set_mode(next); });
        // Updated after set_mode returns, so if it throws, the next toggle asks for the same mode
        // again.
        window_mode_ = next;
        return;
    }
    default: controls_.push_back(control);
    }
}

// Oldest first; control is left untouched when the queue is empty.
bool WindowDisplay::next_control(Control& control) {
    if (controls_.empty()) return false;
    control = controls_.front();
    controls_.pop_front();
    return true;
}

// Reading clears the flag, so a second call without key in between returns false.
bool WindowDisplay::pointer_moved() {
    const bool moved = pointer_moved_;
    pointer_moved_ = false;
    return moved;
}

void WindowDisplay::wait_for_event(int milliseconds) {
    through_window([&] { window_.wait_for_event(milliseconds); });
}

void WindowDisplay::copy_text(const std::string& text) {
    through_window([&] { window_.copy_text(text); });
}

bool WindowDisplay::offer_download(const std::string& name, const std::vector<uint8_t>& bytes) {
    return through_window([&] { return window_.offer_download(name, bytes); });
}

void WindowDisplay::copy_to_console(const uint32_t* picture) {
    // Testing the width is enough, since create_surface refuses sizes below 1 and destroy_surface
    // zeroes both.
    if (surface_width_ == 0) fail("Cannot copy the surface: there is none");
    if (!open_) fail("Cannot copy the surface: the display is not open");
    // A 640x480 surface on a 320x240 display throws here, before the picture is read with the
    // display's dimensions.
    if (surface_width_ != width_ || surface_height_ != height_) fail("Cannot copy the surface: its size is not the display's");
    console_picture_.take(picture, width_, height_);
}

void WindowDisplay::update() {
    if (!open_) fail("Cannot update the display: it is not open");
    // Null outside player mode or before the first show_timeline; otherwise it points into
    // timeline_, with no copy made.
    const TimelineView* timeline = mode_ == KeyMode::player && timeline_ ? &*timeline_ : nullptr;
    through_window([&] { window_.present(console_picture_, timeline); });
    // Skipped when present throws, so the picture is settled only after it was presented.
    console_picture_.settle();
}

void WindowDisplay::destroy_surface() {
    surface_width_ = 0;
    surface_height_ = 0;
}

void WindowDisplay::destroy_format() { format_ = false; }

// key_seen_ survives, so key_seen can still be asked afterwards, while key would throw.
void WindowDisplay::destroy_console() {
    close_window();
    console_ = false;
}

void WindowDisplay::report(const DisplayError& error) {
    message_box_.show(error.what(), "TAVIR - display error", BoxKind::error);
}

// Can be repeated: the window is closed only if open_ is set, while the size and picture are reset
// either way.
void WindowDisplay::close_window() {
    if (open_) window_.close();
    open_ = false;
    width_ = 0;
    height_ = 0;
    console_picture_.forget();
}

}  // namespace tavir
