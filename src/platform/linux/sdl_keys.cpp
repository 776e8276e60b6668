/*
 * Translates SDL key codes and modifier masks into the port's own values, keeping no state. Left
 * and right versions of a modifier become one key and one bit, so callers cannot tell the sides
 * apart.
 */
#include "sdl_keys.hpp"

namespace tavir {

Key key_of(SDL_Keycode code) {
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9) || code == SDLK_SPACE ||
        code == SDLK_COMMA || code == SDLK_PERIOD || code == SDLK_SLASH || code == SDLK_LEFTBRACKET ||
        code == SDLK_RIGHTBRACKET) {
        // SDL's codes for these keys are their ASCII characters, 97 for the A key, and the cast
        // passes them on unchanged, so Key has to use the same values.
        return static_cast<Key>(code);
    }
    // Both sets of function keys must run without gaps: F3 is two past SDLK_F1 and so becomes f1 +
    // 2.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<uint32_t>(Key::f1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_TAB: return Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_PAGEUP: return Key::page_up;
    case SDLK_PAGEDOWN: return Key::page_down;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::alt;
    case SDLK_LGUI:
    case SDLK_RGUI: return Key::super;
    case SDLK_AUDIOPLAY: return Key::media_play_pause;
    case SDLK_AUDIOSTOP: return Key::media_stop;
    case SDLK_AUDIONEXT: return Key::media_next;
    case SDLK_AUDIOPREV: return Key::media_previous;
    default: return Key::unknown;
    }
}

bool is_modifier(SDL_Keycode code) {
    switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    // From here on key_of returns Key::unknown, so these can be recognised as modifiers only by
    // their SDL code.
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
    }
}

uint32_t modifiers_of(Uint16 mod) {
    uint32_t modifiers = 0;
    // Each KMOD mask covers both sides, so a nonzero test is enough: left Ctrl with right Shift
    // gives modifier_control and modifier_shift. Lock states are dropped.
    if ((mod & KMOD_SHIFT) != 0) modifiers |= modifier_shift;
    if ((mod & KMOD_CTRL) != 0) modifiers |= modifier_control;
    if ((mod & KMOD_ALT) != 0) modifiers |= modifier_alt;
    if ((mod & KMOD_GUI) != 0) modifiers |= modifier_super;
    return modifiers;
}

}  // namespace tavir
