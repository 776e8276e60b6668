// The framebuffer console, written once over a window: its objects, the order
// their calls must come in, and the words each misstep is reported in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "display.hpp"
#include "key_map.hpp"
#include "message_box.hpp"
#include "window.hpp"

namespace tavir {

// A console made afresh is full screen until the "windowed output" option
// says otherwise; it opens the window in the shape given here. A fresh key
// press in the window, or a request to close it, counts as the key and stays
// counted until the next console, but for the keys key_map.hpp lets be: the
// full-screen toggles switch the window's mode, and in player mode the
// controls, a click on the picture and the page's timeline are kept for
// next_control. A click ends the show outside player mode. A picture copied to
// the console becomes its own, which update presents with what changed in it
// since the last present. Every misstep, and every failure of the window,
// throws DisplayError; report shows it in a message box.
class WindowDisplay final : public Display {
public:
    WindowDisplay(Window& window, MessageBox& message_box, PictureShape shape = PictureShape::square,
                  KeyPlace place = KeyPlace::desktop);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    void create_console() override;
    void create_format() override;
    void set_option(std::string_view option) override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    void create_surface(int width, int height) override;
    bool key() override;
    void copy_to_console(const uint32_t* picture) override;
    void update() override;
    void destroy_surface() override;
    void destroy_format() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

    void use_player_mode() override { mode_ = KeyMode::player; }
    bool next_control(Control& control) override;
    bool pointer_moved() override;
    void show_timeline(const TimelineView& view) override { timeline_ = view; }

    // Whether key() has reported a key since the console was created.
    bool key_seen() const { return key_seen_; }

private:
    void close_window();
    void take_action(KeyAction action);

    Window& window_;
    MessageBox& message_box_;
    PictureShape shape_;
    KeyPlace place_;
    KeyMode mode_ = KeyMode::show;
    WindowMode window_mode_ = WindowMode::full_screen;
    std::deque<Control> controls_;
    bool pointer_moved_ = false;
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
