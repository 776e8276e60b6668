// The framebuffer console the show presents through: console, format, surface,
// key test, as the frame loop calls it (window_display.hpp is the one console).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavir {

// Every failure of the display layer is thrown as this.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operations of the console library as the frame loop uses them, one call
// each, in the order the loop makes them. Any of them may throw DisplayError.
class Display {
public:
    virtual ~Display() = default;

    virtual void create_console() = 0;
    // Direct colour, 32 bits, masks 0x00FF0000, 0x0000FF00, 0x000000FF, 0.
    virtual void create_format() = 0;
    // "windowed output" opens a window instead of full screen.
    virtual void set_option(std::string_view option) = 0;
    virtual void open(std::string_view title, int width, int height) = 0;
    virtual int width() = 0;
    virtual int height() = 0;
    virtual void create_surface(int width, int height) = 0;
    // True when a key press (or a close request) is waiting; it is not consumed.
    virtual bool key() = 0;
    // The surface's first pixel; rows are width * 4 bytes apart with no gap.
    virtual uint32_t* lock() = 0;
    virtual void unlock() = 0;
    virtual void copy_to_console() = 0;
    virtual void update() = 0;
    virtual void destroy_surface() = 0;
    virtual void destroy_format() = 0;
    virtual void destroy_console() = 0;
    // Shows the error to the user; returns when they have seen it.
    virtual void report(const DisplayError& error) = 0;
};

}  // namespace tavir
