// The framebuffer console, written once over a window: its objects, the order
// their calls must come in, and the words each misstep is reported in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <stdexcept>

#include "key_map.hpp"
#include "ports/message_box.hpp"
#include "ports/window.hpp"

namespace tavir {

// Every failure of the console, a misstep or its window's, is thrown as this.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A console made afresh is full screen until the "windowed output" option
// says otherwise; it opens the window in the shape given here. A fresh key
// press in the window, or a request to close it, counts as the key and stays
// counted until the next console, but for the keys key_map.hpp lets be: the
// full-screen toggles switch the window's mode, and in player mode the
// controls, a click on the picture and the page's timeline are kept for
// next_control. A click ends the show outside player mode on the page. A picture copied to
// the console becomes its own, which update presents with what changed in it
// since the last present. Every misstep, and every failure of the window,
// throws DisplayError; report shows it in a message box.
class WindowDisplay {
public:
    WindowDisplay(Window& window, MessageBox& message_box, PictureShape shape = PictureShape::square,
                  KeyPlace place = KeyPlace::desktop);
    ~WindowDisplay();
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // The console's steps, in the order the frame loop makes them.
    void create_console();
    // Direct colour, 32 bits, masks 0x00FF0000, 0x0000FF00, 0x000000FF, 0.
    void create_format();
    // "windowed output" opens a window instead of full screen.
    void set_option(std::string_view option);
    void open(std::string_view title, int width, int height);
    int width();
    int height();
    void create_surface(int width, int height);
    // True when a key press (or a close request) is waiting; it is not consumed.
    bool key();
    // A picture of the surface's size, rows width words apart with no gap,
    // becomes the console's, as the surface's pixels would be copied to it:
    // the frame loop hands over the frame pass's own picture.
    void copy_to_console(const uint32_t* picture);
    void update();
    void destroy_surface();
    void destroy_format();
    void destroy_console();
    // Shows the error to the user; returns when they have seen it.
    void report(const DisplayError& error);

    // Player mode, asked for before the console is created: the keys become
    // controls (key_map.hpp) instead of the key, and update shows the timeline.
    void use_player_mode() { mode_ = KeyMode::player; }
    // The next control given since the last call, if any; key() collects them.
    bool next_control(Control& control);
    // Whether the pointer moved over the display since the last call.
    bool pointer_moved();
    // The window's own calls, open or not, its failures the console's.
    void wait_for_event(int milliseconds);
    void copy_text(const std::string& text);
    bool offer_download(const std::string& name, const std::vector<uint8_t>& bytes);
    // The tick on the timeline the pointer last moved to or dragged along,
    // or none when it last moved elsewhere.
    std::optional<Ticks> hover() const { return hover_; }
    // What the next update shows of the timeline. While it shows the keys'
    // card, the next key hides the card (a toggle_help control) and does
    // nothing else.
    void show_timeline(const TimelineView& view) {
        timeline_ = view;
        card_hidden_ = false;
    }

    // Whether key() has reported a key since the console was created.
    bool key_seen() const { return key_seen_; }

private:
    void close_window();
    void take_key(const WindowEvent& event);
    void take_action(KeyAction action);
    void take_control(const Control& control);

    Window& window_;
    MessageBox& message_box_;
    PictureShape shape_;
    KeyPlace place_;
    KeyMode mode_ = KeyMode::show;
    WindowMode window_mode_ = WindowMode::full_screen;
    std::deque<Control> controls_;
    bool pointer_moved_ = false;
    std::optional<Ticks> hover_;
    // A key since the last view hid the card already.
    bool card_hidden_ = false;
    std::optional<TimelineView> timeline_;
    bool console_ = false;
    bool format_ = false;
    bool windowed_ = false;
    bool open_ = false;
    bool key_seen_ = false;
    int width_ = 0;
    int height_ = 0;
    KeptPicture console_picture_;
    // No surface while 0: its size is all the console keeps of it.
    int surface_width_ = 0;
    int surface_height_ = 0;
};

}  // namespace tavir
