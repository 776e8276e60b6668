// The framebuffer console, written once over a window: its objects, the order
// their calls must come in, and the words each misstep is reported in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "display.hpp"
#include "message_box.hpp"
#include "window.hpp"

namespace tavir {

// A console made afresh is full screen until the "windowed output" option
// says otherwise; it opens the window in the shape given here. A fresh key
// press in the window, or a request to close it, counts as the key and stays
// counted until the next console. The surface is copied to the console's own
// picture, which update presents. Every misstep, and every failure of the
// window, throws DisplayError; report shows it in a message box.
class WindowDisplay final : public Display {
public:
    WindowDisplay(Window& window, MessageBox& message_box, PictureShape shape = PictureShape::square);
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
    uint32_t* lock() override;
    void unlock() override;
    void copy_to_console() override;
    void update() override;
    void destroy_surface() override;
    void destroy_format() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

    // Whether key() has reported a key since the console was created.
    bool key_seen() const { return key_seen_; }

private:
    void close_window();

    Window& window_;
    MessageBox& message_box_;
    PictureShape shape_;
    bool console_ = false;
    bool format_ = false;
    bool windowed_ = false;
    bool open_ = false;
    bool key_seen_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> console_pixels_;
    int surface_width_ = 0;
    int surface_height_ = 0;
    std::vector<uint32_t> surface_;
};

}  // namespace tavir
