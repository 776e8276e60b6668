/*
 * Records which setup steps have been taken and throws DisplayError when a call comes before the
 * step it needs. Whether the window is open is not kept here: the derived display passes it in to
 * each check. The surface depends on neither flag, so it can be created before the display opens,
 * but copying it needs an open display of the same size.
 */
#include "display_steps.hpp"

#include <string>

namespace tavir {
namespace {

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

}  // namespace

void DisplaySteps::start_console() {
    console_ = true;
    // An option set before the console is started is lost here, so set_option has to follow.
    windowed_ = false;
}

void DisplaySteps::end_console() { console_ = false; }

void DisplaySteps::create_format() { format_ = true; }

void DisplaySteps::destroy_format() { format_ = false; }

void DisplaySteps::set_option(std::string_view option) {
    // Other options are ignored without an error.
    if (option == "windowed output") windowed_ = true;
}

void DisplaySteps::check_can_open(bool open, int width, int height) const {
    if (!console_) fail("Cannot open the display: no console was created");
    if (!format_) fail("Cannot open the display: no pixel format was created");
    if (open) fail("Cannot open the display: it is already open");
    if (width <= 0 || height <= 0) fail("Cannot open a display of " + std::to_string(width) + "x" + std::to_string(height));
}

void DisplaySteps::check_open(bool open) {
    if (!open) fail("The display is not open");
}

void DisplaySteps::check_can_update(bool open) {
    if (!open) fail("Cannot update the display: it is not open");
}

void DisplaySteps::create_surface(int width, int height) {
    if (width <= 0 || height <= 0) fail("Cannot create a surface of " + std::to_string(width) + "x" + std::to_string(height));
    // Pixels start at 0 even when a surface is replaced, and a pointer from an earlier lock may no
    // longer be valid. Rows have no padding: pixel (x, y) is at y * width + x.
    surface_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    surface_width_ = width;
    surface_height_ = height;
}

uint32_t* DisplaySteps::lock() {
    if (surface_.empty()) fail("Cannot lock the surface: there is none");
    // This is the surface's own storage, so writes land at once and unlock has nothing to copy
    // back.
    return surface_.data();
}

void DisplaySteps::unlock() {
    if (surface_.empty()) fail("Cannot unlock the surface: there is none");
}

const std::vector<uint32_t>& DisplaySteps::surface_to_copy(bool open, int width, int height) const {
    if (surface_.empty()) fail("Cannot copy the surface: there is none");
    if (!open) fail("Cannot copy the surface: the display is not open");
    if (surface_width_ != width || surface_height_ != height) fail("Cannot copy the surface: its size is not the display's");
    return surface_;
}

void DisplaySteps::destroy_surface() {
    surface_.clear();
    // clear alone would keep the memory; it is the emptiness that lock, unlock and surface_to_copy
    // test.
    surface_.shrink_to_fit();
    surface_width_ = 0;
    surface_height_ = 0;
}

}  // namespace tavir
