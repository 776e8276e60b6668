/*
 * Remembers which keycodes were down at the last snapshot and not released since; raw_press marks
 * the coming SDL press if its key is among them, and counts uses up that mark.
 */
#include "fresh_keys.hpp"

namespace tavir {

void FreshKeys::keys_down_now(const char (&keymap)[32]) {
    held_.reset();
    for (unsigned code = 0; code < 256; ++code) {
        // Keycode 38, for example, is bit 6 of byte 4.
        if ((static_cast<unsigned char>(keymap[code / 8]) >> (code % 8) & 1u) != 0) held_.set(code);
    }
    next_is_held_ = false;
}

void FreshKeys::raw_press(unsigned keycode) { next_is_held_ = keycode < 256 && held_.test(keycode); }

void FreshKeys::raw_release(unsigned keycode) {
    if (keycode < 256) held_.reset(keycode);
}

bool FreshKeys::counts(bool repeat) {
    const bool held = next_is_held_;
    next_is_held_ = false;
    return !repeat && !held;
}

}  // namespace tavir
