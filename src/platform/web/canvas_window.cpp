#include "canvas_window.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

// The next thing the user did to the picture: 0 nothing, 1 a key (named in key, as the browser
// names it), a click or a tap (no name), 2 left full screen.
EM_JS(int, page_display_event, (char* key, int key_size, uint32_t* modifiers, int* repeat), {
    const event = Module['page'].displayEvent();
    if (!event) return 0;
    stringToUTF8(event.key || "", key, key_size);
    HEAPU32[modifiers >> 2] = event.modifiers;
    HEAP32[repeat >> 2] = event.repeat ? 1 : 0;
    return event.kind;
});

EM_JS(void, page_display_close, (), {
    const page = Module['page'];
    if (page) page.displayClose();
});

[[noreturn]] void fail(const std::string& what) { throw WindowError(what); }

// The key a browser's key name (KeyboardEvent.key) stands for.
Key key_named(const std::string& name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.') return letter_key(c);
        return Key::unknown;
    }
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<uint32_t>(Key::f1) + static_cast<uint32_t>(n - 1));
    }
    static const struct {
        const char* name;
        Key key;
    } named[] = {{"Escape", Key::escape},       {"Enter", Key::enter},          {"Tab", Key::tab},
                 {"Backspace", Key::backspace}, {"ArrowLeft", Key::left},       {"ArrowRight", Key::right},
                 {"ArrowUp", Key::up},          {"ArrowDown", Key::down},       {"PageUp", Key::page_up},
                 {"PageDown", Key::page_down},  {"Home", Key::home},            {"End", Key::end},
                 {"Shift", Key::shift},         {"Control", Key::control},      {"Alt", Key::alt},
                 {"Meta", Key::super}};
    for (const auto& entry : named) {
        if (name == entry.name) return entry.key;
    }
    return Key::unknown;
}

// A frame word 0x00RRGGBB as the canvas's R, G, B, opaque A bytes in memory.
constexpr uint32_t canvas_rgba(uint32_t word) {
    return 0xFF000000u | (word & 0x0000FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

class CanvasWindow final : public Window {
public:
    void present(const uint32_t* pixels) override {
        if (!open_) fail("Cannot update the display: it is not open");
        std::transform(pixels, pixels + rgba_.size(), rgba_.begin(), canvas_rgba);
        // Placed afresh each time, so the picture follows the window as it is resized.
        const Placement p = place_picture(width_, height_, page_display_room_width(), page_display_room_height(), shape_);
        page_display_present(rgba_.data(), static_cast<int>(rgba_.size() * sizeof(uint32_t)), p.w, p.h, p.prescale_x,
                             p.prescale_y, needs_filter(p, width_, height_) ? 1 : 0);
        page_next_frame();
    }

    bool poll(WindowEvent& event) override {
        if (!open_) return false;
        char name[32] = {};
        uint32_t modifiers = 0;
        int repeat = 0;
        const int what = page_display_event(name, sizeof name, &modifiers, &repeat);
        if (what == 0) return false;
        event = WindowEvent{};
        event.kind = what == 2 ? WindowEvent::Kind::close : WindowEvent::Kind::key;
        event.key = key_named(name);
        event.modifiers = modifiers;
        event.modifier_only = event.key == Key::shift || event.key == Key::control || event.key == Key::alt ||
                              event.key == Key::super;
        event.repeat = repeat != 0;
        return true;
    }

    void open(const WindowParams& params) override {
        close();
        if (page_display_open(params.title.c_str(), params.mode == WindowMode::windowed ? 1 : 0) == 0) {
            fail("No page to show TAVIR on");
        }
        shape_ = params.shape;
        open_ = true;
        width_ = params.width;
        height_ = params.height;
        rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), canvas_rgba(0));
    }

    void set_mode(WindowMode mode) override {
        if (open_) page_display_mode(mode == WindowMode::windowed ? 1 : 0);
    }

    void close() override {
        if (open_) page_display_close();
        open_ = false;
        width_ = 0;
        height_ = 0;
        rgba_.clear();
    }

private:
    bool open_ = false;
    PictureShape shape_ = PictureShape::square;
    int width_ = 0;
    int height_ = 0;
    // The picture in the canvas's byte order: R, G, B, A.
    std::vector<uint32_t> rgba_;
};

}  // namespace

Window& page_canvas_window() {
    static CanvasWindow window;
    return window;
}

}  // namespace tavir
