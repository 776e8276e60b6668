// The framebuffer console the show presents through: console, format, surface,
// key test, as the frame loop calls it (window_display.hpp is the one console).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "key_map.hpp"
#include "window.hpp"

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
    // A picture of the surface's size, rows width words apart with no gap,
    // becomes the console's, as the surface's pixels would be copied to it.
    // The frame loop hands over the frame pass's own picture, so no frame
    // is copied through a surface of the console's own on its way.
    virtual void copy_to_console(const uint32_t* picture) = 0;
    virtual void update() = 0;
    virtual void destroy_surface() = 0;
    virtual void destroy_format() = 0;
    virtual void destroy_console() = 0;
    // Shows the error to the user; returns when they have seen it.
    virtual void report(const DisplayError& error) = 0;

    // Player mode, asked for before the console is created: the keys become
    // controls (key_map.hpp) instead of the key, and update shows the
    // timeline. A console without it keeps the show's keys.
    virtual void use_player_mode() {}
    // The next control given since the last call, if any; key() collects them.
    virtual bool next_control(Control&) { return false; }
    // Whether the pointer moved over the display since the last call.
    virtual bool pointer_moved() { return false; }
    // What the next update shows of the timeline.
    virtual void show_timeline(const TimelineView&) {}
};

}  // namespace tavir
