// The display on the page's canvas: the picture drawn sharply, a key or a tap as the key.
#pragma once

#include <cstdint>
#include <vector>

#include "display_steps.hpp"
#include "message_box.hpp"
#include "picture_placement.hpp"

namespace tavir {

// The picture is placed as on the desktop (place_picture: square pixels at the largest whole
// multiple that fits, or the 4:3 shape through a whole-pixel prescale and a linear filter, as
// the page's ?aspect=4:3 asks), in the browser window or, without "windowed output", full screen. A fresh key press, a click or
// tap on the picture, or leaving full screen counts as the key, and stays counted. update()
// shows the picture and returns at the browser's next animation frame.
class CanvasDisplay final : public DisplaySteps {
public:
    // Errors are reported through message_box.
    explicit CanvasDisplay(MessageBox& message_box);
    ~CanvasDisplay() override;

    void create_console() override;
    void open(std::string_view title, int width, int height) override;
    int width() override;
    int height() override;
    bool key() override;
    void copy_to_console() override;
    void update() override;
    void destroy_console() override;
    void report(const DisplayError& error) override;

    // Whether key() has reported a key since the console was created.
    bool key_seen() const { return key_seen_; }

private:
    void close_page_display();

    MessageBox& message_box_;
    bool open_ = false;
    bool key_seen_ = false;
    PictureShape shape_ = PictureShape::square;
    int width_ = 0;
    int height_ = 0;
    // The console's picture in the canvas's byte order: R, G, B, A.
    std::vector<uint32_t> console_rgba_;
};

// A frame word 0x00RRGGBB as the canvas's R, G, B, opaque A bytes in memory.
constexpr uint32_t canvas_rgba(uint32_t word) {
    return 0xFF000000u | (word & 0x0000FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

}  // namespace tavir
