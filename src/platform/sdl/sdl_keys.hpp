#pragma once
// SDL key presses as PC keys. Kept free of SDL headers: keycode is an SDL_Keycode, scancode an
// SDL_Scancode, modifiers an SDL_Keymod.
#include <cstdint>

#include "platform/pc_keys.hpp"

namespace tv {

// Positional keys by their SDL scan code; printable keys follow the host layout's unshifted
// character (the keycode) with the US shift mapping.
PcKey translate_sdl_key(int32_t keycode, int scancode, uint16_t modifiers, uint8_t flags);

}  // namespace tv
