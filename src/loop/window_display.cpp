#include "window_display.hpp"

#include <string>

namespace tavir {
namespace {

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

// The window's failures are the console's.
template <typename Call>
auto through_window(Call call) {
    try {
        return call();
    } catch (const WindowError& error) {
        throw DisplayError(error.what());
    }
}

}  // namespace

WindowDisplay::WindowDisplay(Window& window, MessageBox& message_box, PictureShape shape)
    : window_(window), message_box_(message_box), shape_(shape) {}

WindowDisplay::~WindowDisplay() { close_window(); }

void WindowDisplay::create_console() {
    close_window();
    console_ = true;
    windowed_ = false;
    key_seen_ = false;
}

void WindowDisplay::create_format() { format_ = true; }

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
    open_ = true;
    width_ = width;
    height_ = height;
    console_pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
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
    surface_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    surface_width_ = width;
    surface_height_ = height;
}

bool WindowDisplay::key() {
    if (!open_) fail("The display is not open");
    WindowEvent event;
    while (through_window([&] { return window_.poll(event); })) {
        const bool fresh_key = event.kind == WindowEvent::Kind::key && !event.repeat;
        if (fresh_key || event.kind == WindowEvent::Kind::close) key_seen_ = true;
    }
    return key_seen_;
}

uint32_t* WindowDisplay::lock() {
    if (surface_.empty()) fail("Cannot lock the surface: there is none");
    return surface_.data();
}

void WindowDisplay::unlock() {
    if (surface_.empty()) fail("Cannot unlock the surface: there is none");
}

void WindowDisplay::copy_to_console() {
    if (surface_.empty()) fail("Cannot copy the surface: there is none");
    if (!open_) fail("Cannot copy the surface: the display is not open");
    if (surface_width_ != width_ || surface_height_ != height_) fail("Cannot copy the surface: its size is not the display's");
    console_pixels_ = surface_;
}

void WindowDisplay::update() {
    if (!open_) fail("Cannot update the display: it is not open");
    through_window([&] { window_.present(console_pixels_.data()); });
}

void WindowDisplay::destroy_surface() {
    surface_.clear();
    surface_.shrink_to_fit();
    surface_width_ = 0;
    surface_height_ = 0;
}

void WindowDisplay::destroy_format() { format_ = false; }

void WindowDisplay::destroy_console() {
    close_window();
    console_ = false;
}

void WindowDisplay::report(const DisplayError& error) {
    message_box_.show(error.what(), "TAVIR - display error", box_error_flags);
}

void WindowDisplay::close_window() {
    if (open_) window_.close();
    open_ = false;
    width_ = 0;
    height_ = 0;
    console_pixels_.clear();
}

}  // namespace tavir
