// A window that shows finished frames and reports what the user does to it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/raster/kept_picture.hpp"
#include "core/show/timing.hpp"

namespace tavir {

// Every failure of a window, with its reason in the user's terms.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shape the picture is shown in: square pixels (our art is drawn on them,
// so circles stay round), or the 4:3 a 320x200 mode had on a 4:3 monitor.
enum class PictureShape { square, four_by_three };

enum class WindowMode { full_screen, windowed };

struct WindowParams {
    std::string title;
    // The frames' size, in pixels; present() is always given frames of it.
    int width = 0;
    int height = 0;
    WindowMode mode = WindowMode::full_screen;
    PictureShape shape = PictureShape::square;
};

// A key by what it is, not where it sits: printable keys by their unshifted
// character ('a'..'z', '0'..'9', ' ', ',', '.', '/', '[', ']'), the others by name.
enum class Key : uint32_t {
    unknown = 0,
    space = ' ',
    comma = ',',
    period = '.',
    left_bracket = '[',
    right_bracket = ']',
    slash = '/',
    escape = 0x100,
    enter,
    tab,
    backspace,
    left,
    right,
    up,
    down,
    page_up,
    page_down,
    home,
    end,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    shift,
    control,
    alt,
    super,
    // The keyboard's media keys, where the system hands them to the window.
    media_play_pause,
    media_play,
    media_pause,
    media_stop,
    media_next,
    media_previous,
};

constexpr Key letter_key(char lower_case) { return static_cast<Key>(static_cast<uint32_t>(lower_case)); }

// Modifiers held with a key, as a bit set.
enum KeyModifier : uint32_t {
    modifier_shift = 1,
    modifier_control = 2,
    modifier_alt = 4,
    modifier_super = 8,
};

struct WindowEvent {
    enum class Kind {
        key,    // a key went down
        close,  // the user asked the window to close (or, in a page, left the show)
        resize, // the window's inside is now width x height pixels
        focus,  // the window gained (focused) or lost the keyboard
        pointer_move,    // the pointer moved over the window, or left it
        pointer_press,   // a click or a tap on the picture
        pointer_double,  // a double click on the picture
        seek,            // the timeline was clicked or dragged to tick
    };
    Kind kind = Kind::key;
    Key key = Key::unknown;
    uint32_t modifiers = 0;
    // The key itself is a modifier (Shift, Control, Alt, Super) pressed alone.
    bool modifier_only = false;
    // Not a fresh press: the system's auto-repeat, or a key held down since
    // before the window had it.
    bool repeat = false;
    int width = 0;
    int height = 0;
    bool focused = false;
    Ticks tick = 0;
    // A pointer move that ends over the timeline's track, at tick.
    bool on_timeline = false;
};

// A preview of the frame at a tick on the timeline: a half-size frame,
// each word the mean of a 2 x 2 block.
constexpr int preview_width = 160;
constexpr int preview_height = 100;

// Player mode's timeline as a window shows it: the desktop draws it over the
// presented picture while shown is set (never into the frame it is given);
// the page keeps its own control under the picture up to date. The help card
// and the note are drawn over the picture whether or not the timeline is.
struct TimelineView {
    Ticks tick = 0;
    bool paused = false;
    bool shown = false;
    // The tick the pointer is on along the timeline (hovered or dragged), and
    // while there is one, the frame at it: preview_width x preview_height
    // 0x00RRGGBB words, or null before it has been drawn.
    std::optional<Ticks> hover;
    const uint32_t* preview = nullptr;
    // The keys' card is shown over the picture.
    bool help = false;
    // A short line saying what the last control did ("speed 0.5×", in UTF-8),
    // shown over the picture's bottom; empty when there is none.
    std::string note;

    bool operator==(const TimelineView&) const = default;
};

// One window at a time. Every call but close may throw WindowError.
class Window {
public:
    virtual ~Window() = default;
    // Opens and shows the window, black, with the picture placed in params'
    // shape; windowed at the largest whole multiple that fits two thirds of
    // the desktop, or over the whole screen.
    virtual void open(const WindowParams& params) = 0;
    // Shows a finished frame of the size params gave (0x00RRGGBB words, rows
    // without gaps), at most once a display refresh: it may wait for one.
    // picture's changes are those since the frame presented before, or
    // everywhere for the first since open, so an unchanged frame can be left
    // alone and a changed one redrawn where it changed.
    // In player mode timeline is given; otherwise it is null.
    virtual void present(const KeptPicture& picture, const TimelineView* timeline) = 0;
    // The next thing that happened to the window, if any; false when there is none.
    virtual bool poll(WindowEvent& event) = 0;
    // Between full screen and a window, keeping what is shown.
    virtual void set_mode(WindowMode mode) = 0;
    // Returns once something has happened to the window (poll has it) or
    // milliseconds have passed, whichever is first, sleeping meanwhile.
    virtual void wait_for_event(int milliseconds) = 0;
    // Puts text on the system's clipboard, where the user pastes from.
    virtual void copy_text(const std::string& text) = 0;
    // Hands a file the user asked for to the browser as a download, and
    // answers true; a desktop window has no such thing, answers false, and the
    // file is saved in a folder instead.
    virtual bool offer_download(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    // Closes the window, if one is open.
    virtual void close() = 0;
};

}  // namespace tavir
