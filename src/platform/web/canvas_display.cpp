/*
 * Shows the picture on a web page by calling the object in Module['page']. open() has the page set
 * up its display and sizes console_rgba_, copy_to_console() fills that with the surface in canvas
 * byte order, and update() places it, hands it over and waits for the page's next frame. The open
 * flag, the size and the pixels are set together in open() and reset together in
 * close_page_display().
 */
#include "canvas_display.hpp"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace tavir {
namespace {

// Returns 0 when there is no page object, which open() turns into an error. The shape, room,
// picture, frame and key calls use the object unchecked, so they may run only after this has
// returned 1.
EM_JS(int, page_display_open, (const char* title, int windowed), {
    const page = Module['page'];
    if (!page) return 0;
    page.displayOpen(UTF8ToString(title), windowed !== 0);
    return 1;
});

// 1 when the page asks for the 4:3 shape.
EM_JS(int, page_display_four_by_three, (), { return Module['page'].displayShape() === '4:3' ? 1 : 0; });

// The room the picture has, in device pixels.
EM_JS(int, page_display_room_width, (), { return Module['page'].displayRoom()[0]; });
EM_JS(int, page_display_room_height, (), { return Module['page'].displayRoom()[1]; });

// The picture, drawn at prescale_x by prescale_y whole pixels and shown at w x h device pixels,
// filtered there when filter is set.
EM_JS(void, page_display_present, (const uint32_t* rgba, int bytes, int w, int h, int prescale_x, int prescale_y,
                                   int filter), {
    Module['page'].displayPresent(HEAPU8.subarray(rgba, rgba + bytes), w, h, prescale_x, prescale_y, filter !== 0);
});

// Suspends the C++ caller until the page's promise settles, which needs Emscripten's Asyncify or
// JSPI in the build.
EM_ASYNC_JS(void, page_next_frame, (), {
    await Module['page'].nextFrame();
});

EM_JS(int, page_display_key, (), {
    return Module['page'].displayKey() ? 1 : 0;
});

EM_JS(void, page_display_close, (), {
    const page = Module['page'];
    if (page) page.displayClose();
});

[[noreturn]] void fail(const std::string& what) { throw DisplayError(what); }

}  // namespace

CanvasDisplay::CanvasDisplay(MessageBox& message_box) : message_box_(message_box) {}

CanvasDisplay::~CanvasDisplay() { close_page_display(); }

void CanvasDisplay::create_console() {
    close_page_display();
    start_console();
    key_seen_ = false;
}

void CanvasDisplay::open(std::string_view title, int width, int height) {
    check_can_open(open_, width, height);
    // A string_view need not end in a null, which UTF8ToString looks for, hence the copy.
    const std::string caption(title);
    if (page_display_open(caption.c_str(), windowed() ? 1 : 0) == 0) fail("No page to show TAVIR on");
    shape_ = page_display_four_by_three() != 0 ? PictureShape::four_by_three : PictureShape::square;
    open_ = true;
    width_ = width;
    height_ = height;
    console_rgba_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), canvas_rgba(0));
}

int CanvasDisplay::width() {
    check_open(open_);
    return width_;
}

int CanvasDisplay::height() {
    check_open(open_);
    return height_;
}

bool CanvasDisplay::key() {
    check_open(open_);
    if (page_display_key() != 0) key_seen_ = true;
    return key_seen_;
}

void CanvasDisplay::copy_to_console() {
    const std::vector<uint32_t>& surface = surface_to_copy(open_, width_, height_);
    // Writes one word for each word of surface, so the surface must not be larger than open() made
    // console_rgba_. 0x00112233 becomes 0xFF332211, in memory 11 22 33 FF.
    std::transform(surface.begin(), surface.end(), console_rgba_.begin(), canvas_rgba);
}

void CanvasDisplay::update() {
    check_can_update(open_);
    // Placed afresh each time, so the picture follows the window as it is resized.
    const Placement p = place_picture(width_, height_, page_display_room_width(), page_display_room_height(), shape_);
    page_display_present(console_rgba_.data(), static_cast<int>(console_rgba_.size() * sizeof(uint32_t)), p.w, p.h,
                         p.prescale_x, p.prescale_y, needs_filter(p, width_, height_) ? 1 : 0);
    page_next_frame();
}

void CanvasDisplay::destroy_console() {
    close_page_display();
    end_console();
}

void CanvasDisplay::report(const DisplayError& error) {
    message_box_.show(error.what(), "TAVIR - display error", box_error_flags);
}

// May be called repeatedly: the page is told only while open_ is set. key_seen_ is left alone, so
// a key outlasts the closing until create_console().
void CanvasDisplay::close_page_display() {
    if (open_) page_display_close();
    open_ = false;
    width_ = 0;
    height_ = 0;
    console_rgba_.clear();
}

}  // namespace tavir
