#include "canvas_window.hpp"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "picture_placement.hpp"

namespace tavir {
namespace {

EM_JS(int, page_display_open, (const char* title, int windowed), {
    const page = Module['page'];
    if (!page) return 0;
    page.displayOpen(UTF8ToString(title), windowed !== 0);
    return 1;
});

EM_JS(void, page_display_mode, (int windowed), { Module['page'].displayMode(windowed !== 0); });

// The room the picture has, in device pixels.
EM_JS(int, page_display_room_width, (), { return Module['page'].displayRoom()[0]; });
EM_JS(int, page_display_room_height, (), { return Module['page'].displayRoom()[1]; });

// The picture, drawn at prescale_x by prescale_y whole pixels and shown at w x h device pixels,
// filtered there when filter is set.
EM_JS(void, page_display_present, (const uint32_t* rgba, int bytes, int w, int h, int prescale_x, int prescale_y,
                                   int filter), {
    Module['page'].displayPresent(HEAPU8.subarray(rgba, rgba + bytes), w, h, prescale_x, prescale_y, filter !== 0);
});

EM_ASYNC_JS(void, page_next_frame, (), {
    await Module['page'].nextFrame();
});

// The next thing the user did to the picture: 0 nothing, 1 a key, a click or a tap, 2 left full screen.
EM_JS(int, page_display_event, (), { return Module['page'].displayEvent(); });

EM_JS(void, page_display_close, (), {
    const page = Module['page'];
    if (page) page.displayClose();
});

[[noreturn]] void fail(const std::string& what) { throw WindowError(what); }

}  // namespace

CanvasWindow::~CanvasWindow() { close(); }

void CanvasWindow::open(const WindowSpec& spec) {
    close();
    if (page_display_open(spec.title.c_str(), spec.mode == WindowMode::windowed ? 1 : 0) == 0) {
        fail("No page to show TAVIR on");
    }
    shape_ = spec.shape;
    open_ = true;
    width_ = spec.width;
    height_ = spec.height;
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), canvas_rgba(0));
}

bool CanvasWindow::poll(WindowEvent& event) {
    if (!open_) return false;
    const int what = page_display_event();
    if (what == 0) return false;
    event = WindowEvent{};
    event.kind = what == 2 ? WindowEvent::Kind::close : WindowEvent::Kind::key;
    return true;
}

void CanvasWindow::present(const uint32_t* pixels) {
    if (!open_) fail("Cannot update the display: it is not open");
    std::transform(pixels, pixels + rgba_.size(), rgba_.begin(), canvas_rgba);
    // Placed afresh each time, so the picture follows the window as it is resized.
    const Placement p = place_picture(width_, height_, page_display_room_width(), page_display_room_height(), shape_);
    page_display_present(rgba_.data(), static_cast<int>(rgba_.size() * sizeof(uint32_t)), p.w, p.h, p.prescale_x,
                         p.prescale_y, needs_filter(p, width_, height_) ? 1 : 0);
    page_next_frame();
}

void CanvasWindow::set_mode(WindowMode mode) {
    if (open_) page_display_mode(mode == WindowMode::windowed ? 1 : 0);
}

void CanvasWindow::close() {
    if (open_) page_display_close();
    open_ = false;
    width_ = 0;
    height_ = 0;
    rgba_.clear();
}

}  // namespace tavir
