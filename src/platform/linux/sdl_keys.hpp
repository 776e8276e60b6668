// SDL's key codes and modifier state as the window port names keys.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "ports/window.hpp"

namespace tavir {

// The key an SDL key code stands for; Key::unknown for one the port does not name.
Key key_of(SDL_Keycode code);

// The keys that only change what other keys mean: AltGr, Caps Lock and Num
// Lock besides the four the key set names.
bool is_modifier(SDL_Keycode code);

// SDL's modifier state as the port's bit set.
uint32_t modifiers_of(Uint16 mod);

}  // namespace tavir
