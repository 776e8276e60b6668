// Which key presses end the show: only fresh ones, made while its window exists.
#pragma once

#include <bitset>

namespace tavir {

// SDL counts X's auto-repeat of a key held since before the window had the
// focus as a first press, since it never saw that key go down. The X events
// under SDL's name them, by keycode, just before SDL reports them; a key down
// when the window appears or takes the focus counts only once it has been
// let go and pressed again. Without X (Wayland, the console) SDL's own repeat
// flag is all there is, and it is enough there.
class FreshKeys {
public:
    // The X keycodes down at this moment, as XQueryKeymap gives them: 32 bytes,
    // a bit a keycode.
    void keys_down_now(const char (&keymap)[32]);
    // A raw X key press or release.
    void raw_press(unsigned keycode);
    void raw_release(unsigned keycode);
    // SDL's key-down event that follows: true when it ends the show.
    bool counts(bool repeat);

private:
    std::bitset<256> held_;
    bool next_is_held_ = false;
};

}  // namespace tavir
