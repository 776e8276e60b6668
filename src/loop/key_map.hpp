// What a key does, in the show and in player mode. Platforms report a key by
// its identity (the keys below; letters by their unshifted character); the
// meaning is decided here, once, from one table.
#pragma once

namespace tavir {

enum class Key {
    other,
    enter,
    tab,
    escape,
    space,
    left,
    right,
    page_up,
    page_down,
    home,
    f11,
    comma,
    period,
    f,
    j,
    k,
    l,
    p,
    q,
    // The modifiers, pressed alone.
    shift,
    ctrl,
    alt,
    alt_gr,
    super,
    caps_lock,
    num_lock,
};

struct KeyPress {
    Key key = Key::other;
    // Alt (either side) held with it.
    bool alt = false;
};

enum class KeyAction {
    none,
    end_show,
    toggle_full_screen,
    pause_or_resume,
    back,
    forward,
    previous_scene,
    next_scene,
    beginning,
    print_moment,
};

enum class KeyMode { show, player };

// In the show every key ends it but the full-screen toggles, the modifiers
// alone, and Alt+Tab, which leaves the window. In player mode the keys are
// controls; Escape and Q end the show and the rest do nothing.
KeyAction key_action(KeyPress press, KeyMode mode);

}  // namespace tavir
