// The show's window on the page's canvas: the picture drawn sharply, a key or a tap as a key.
#pragma once

#include <cstdint>
#include <vector>

#include "window.hpp"

namespace tavir {

// The picture is placed as on the desktop (place_picture: square pixels at the largest whole
// multiple that fits, or the 4:3 shape through a whole-pixel prescale and a linear filter), in
// the browser window or full screen. A fresh key press, a click or a tap on the picture come
// out as a key; leaving full screen as a close request. present() shows the picture and
// returns at the browser's next animation frame.
class CanvasWindow final : public Window {
public:
    CanvasWindow() = default;
    ~CanvasWindow() override;
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    void open(const WindowSpec& spec) override;
    void present(const uint32_t* pixels) override;
    bool poll(WindowEvent& event) override;
    void set_mode(WindowMode mode) override;
    void close() override;

private:
    bool open_ = false;
    PictureShape shape_ = PictureShape::square;
    int width_ = 0;
    int height_ = 0;
    // The picture in the canvas's byte order: R, G, B, A.
    std::vector<uint32_t> rgba_;
};

// A frame word 0x00RRGGBB as the canvas's R, G, B, opaque A bytes in memory.
constexpr uint32_t canvas_rgba(uint32_t word) {
    return 0xFF000000u | (word & 0x0000FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

}  // namespace tavir
