// What a key does, in the show and in player mode, on the desktop and on the
// page: decided here, once, from one table, for every platform's window.
#pragma once

#include <optional>

#include "core/show/timing.hpp"
#include "ports/window.hpp"

namespace tavir {

enum class KeyAction {
    none,
    end_show,
    toggle_full_screen,
    pause_or_resume,
    // Resume only if paused, pause only if playing: a media key or the
    // system's controls that say which.
    play,
    pause,
    back,
    forward,
    previous_scene,
    next_scene,
    beginning,
    print_moment,
    // One tick forward or back, pausing.
    step_forward,
    step_back,
    // The speed a step down or up its ladder, or back to 1x.
    slower,
    faster,
    normal_speed,
    toggle_mute,
    volume_up,
    volume_down,
    // 0-9: to that many tenths of the show (Control::tenths).
    seek_tenths,
    // To the picture's end, then the fade.
    to_end,
    // The frame shown, saved as a picture.
    save_frame,
    // The keys' card, shown or hidden.
    toggle_help,
};

enum class KeyMode { show, player };

// On the page F11 is the browser's own, so F switches full screen in the show
// too.
enum class KeyPlace { desktop, page };

// In the show every key ends it but Alt+Enter and F11 (and on the page F),
// the modifiers alone, and Alt+Tab, which leaves the window. In player mode
// the keys are controls; Escape and Q end the show and the rest do nothing.
KeyAction key_action(Key key, uint32_t modifiers, bool modifier_only, KeyMode mode, KeyPlace place);

// Whether the system's auto-repeat of a key held down repeats its action:
// only for the player's seeks, tick steps and volume, never in the show.
bool repeats(KeyAction action);

// A control from the window: a key's action, or the page's timeline moved
// to a tick.
struct Control {
    KeyAction action = KeyAction::none;
    std::optional<Ticks> seek_to;
    // For seek_tenths: 0..9.
    int tenths = 0;
};

// A control from a window's key event: what key_action makes of the key, with
// the tenths a digit names; none for an auto-repeat repeats() does not count.
Control key_control(const WindowEvent& event, KeyMode mode, KeyPlace place);

}  // namespace tavir
