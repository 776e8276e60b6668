#include "canvas_window.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "loop/moment.hpp"
#include "platform/picture/picture_placement.hpp"
#include "core/show/timing.hpp"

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

// The next thing the user did to the picture, as page_event names it, 0 when nothing; a key's
// name (KeyboardEvent.key) goes to key_name, its modifiers (1 Shift, 2 Ctrl, 4 Alt, 8 Meta) and
// whether it repeats to numbers[0] and [1], a seek's tick to numbers[2].
EM_JS(int, page_display_event, (char* key_name, int key_size, int* numbers), {
    const event = Module['page'].displayEvent();
    if (!event) return 0;
    stringToUTF8(event.key || "", key_name, key_size);
    HEAP32[numbers >> 2] = event.modifiers || 0;
    HEAP32[(numbers >> 2) + 1] = event.repeat ? 1 : 0;
    HEAP32[(numbers >> 2) + 2] = event.tick || 0;
    return event.kind;
});

// Player mode's timeline under the picture: the show's length and seconds a tick, its scenes,
// then with each picture the tick, the pause and the moment's text for a link.
EM_JS(void, page_player_open, (int end_tick, double seconds_per_tick), {
    Module['page'].playerOpen(end_tick, seconds_per_tick);
});
EM_JS(void, page_player_scene, (const char* name, int first_tick), {
    Module['page'].playerScene(UTF8ToString(name), first_tick);
});
EM_JS(void, page_player_view, (int tick, int paused, const char* moment), {
    Module['page'].playerView(tick, paused !== 0, UTF8ToString(moment));
});

EM_ASYNC_JS(void, page_wait_event, (int milliseconds), {
    await Module['page'].waitEvent(milliseconds);
});

EM_JS(void, page_copy_text, (const char* text), { Module['page'].copyText(UTF8ToString(text)); });

EM_JS(void, page_download, (const char* name, const uint8_t* bytes, int size), {
    Module['page'].download(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + size));
});

EM_JS(void, page_display_close, (), {
    const page = Module['page'];
    if (page) page.displayClose();
});

[[noreturn]] void fail(const std::string& what) { throw WindowError(what); }

// What page_display_event hands over; the page's displayEvent uses the same numbers.
enum PageEvent { page_none = 0, page_key = 1, page_left_full_screen = 2, page_press = 3, page_double = 4, page_move = 5,
                 page_seek = 6 };

// The key a browser's key name (KeyboardEvent.key) stands for.
Key key_named(const std::string& name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.' || c == '[' ||
            c == ']') {
            return letter_key(c);
        }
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

// The keys that only change what other keys mean, as browsers name them.
bool is_modifier(const std::string& name) {
    for (const char* modifier : {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "CapsLock",
                                 "NumLock", "ScrollLock", "FnLock", "Symbol", "SymbolLock"}) {
        if (name == modifier) return true;
    }
    return false;
}

uint32_t modifiers_of(int bits) {
    uint32_t modifiers = 0;
    if ((bits & 1) != 0) modifiers |= modifier_shift;
    if ((bits & 2) != 0) modifiers |= modifier_control;
    if ((bits & 4) != 0) modifiers |= modifier_alt;
    if ((bits & 8) != 0) modifiers |= modifier_super;
    return modifiers;
}

// A frame word 0x00RRGGBB as the canvas's R, G, B, opaque A bytes in memory.
constexpr uint32_t canvas_rgba(uint32_t word) {
    return 0xFF000000u | (word & 0x0000FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

class CanvasWindow final : public Window {
public:
    void present(const KeptPicture& picture, const TimelineView* timeline) override {
        if (!open_) fail("Cannot update the display: it is not open");
        if (timeline != nullptr) show_timeline(*timeline);
        const bool changed = picture.any();
        // rgba_ holds the picture before the changes: only the changed tiles are turned.
        const uint32_t* pixels = picture.picture();
        for (int y = 0; y < height_ && changed; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
            for (int x = 0; x < width_; x += KeptPicture::tile_width) {
                if (!picture.changed(x / KeptPicture::tile_width, y)) continue;
                const size_t end = row + static_cast<size_t>(std::min(width_, x + KeptPicture::tile_width));
                for (size_t i = row + static_cast<size_t>(x); i < end; ++i) rgba_[i] = canvas_rgba(pixels[i]);
            }
        }
        // Placed afresh each time, so the picture follows the window as it is resized.
        const Placement p = place_picture(width_, height_, page_display_room_width(), page_display_room_height(), shape_);
        const bool moved = p.w != shown_.w || p.h != shown_.h || p.prescale_x != shown_.prescale_x ||
                           p.prescale_y != shown_.prescale_y;
        // The page keeps showing an unchanged picture (the break, a paused
        // player) without being handed it again; the pace stays the same.
        if (changed || moved || !shown_once_) {
            page_display_present(rgba_.data(), static_cast<int>(rgba_.size() * sizeof(uint32_t)), p.w, p.h,
                                 p.prescale_x, p.prescale_y, needs_filter(p, width_, height_) ? 1 : 0);
            shown_ = p;
            shown_once_ = true;
        }
        page_next_frame();
    }

    bool poll(WindowEvent& event) override {
        if (!open_) return false;
        char key_name[32] = {};
        int numbers[3] = {};
        const int what = page_display_event(key_name, sizeof key_name, numbers);
        if (what == page_none) return false;
        event = WindowEvent{};
        switch (what) {
        case page_key:
            event.kind = WindowEvent::Kind::key;
            event.key = key_named(key_name);
            event.modifiers = modifiers_of(numbers[0]);
            event.modifier_only = is_modifier(key_name);
            event.repeat = numbers[1] != 0;
            break;
        case page_left_full_screen: event.kind = WindowEvent::Kind::close; break;
        case page_press: event.kind = WindowEvent::Kind::pointer_press; break;
        case page_double: event.kind = WindowEvent::Kind::pointer_double; break;
        case page_move: event.kind = WindowEvent::Kind::pointer_move; break;
        case page_seek:
            event.kind = WindowEvent::Kind::seek;
            event.tick = static_cast<Ticks>(std::max(0, numbers[2]));
            break;
        default: return false;
        }
        return true;
    }

    void open(const WindowParams& params) override {
        close();
        if (page_display_open(params.title.c_str(), params.mode == WindowMode::windowed ? 1 : 0) == 0) {
            fail("No page to show TAVIR on");
        }
        shape_ = params.shape;
        open_ = true;
        player_open_ = false;
        width_ = params.width;
        height_ = params.height;
        rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), canvas_rgba(0));
        shown_once_ = false;
    }

    void set_mode(WindowMode mode) override {
        if (open_) page_display_mode(mode == WindowMode::windowed ? 1 : 0);
        shown_once_ = false;
    }

    void wait_for_event(int milliseconds) override {
        if (open_) page_wait_event(milliseconds);
    }

    void copy_text(const std::string& text) override { page_copy_text(text.c_str()); }

    bool offer_download(const std::string& name, const std::vector<uint8_t>& bytes) override {
        page_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        return true;
    }

    void close() override {
        if (open_) page_display_close();
        open_ = false;
        width_ = 0;
        height_ = 0;
        rgba_.clear();
    }

private:
    // The page's control follows every picture; the scenes go to it once a showing.
    void show_timeline(const TimelineView& view) {
        if (!player_open_) {
            page_player_open(show_end_tick, seconds_at_tick(1));
            for (const Scene& scene : show_scenes()) page_player_scene(scene.name, scene.first_tick);
            player_open_ = true;
        }
        page_player_view(static_cast<int>(view.tick), view.paused ? 1 : 0, moment_text(view.tick).c_str());
    }

    bool open_ = false;
    bool player_open_ = false;
    PictureShape shape_ = PictureShape::square;
    int width_ = 0;
    int height_ = 0;
    // The picture in the canvas's byte order: R, G, B, A.
    std::vector<uint32_t> rgba_;
    // Where the page last showed rgba_, once it has.
    Placement shown_{};
    bool shown_once_ = false;
};

}  // namespace

Window& page_canvas_window() {
    static CanvasWindow window;
    return window;
}

}  // namespace tavir
