#include "platform/sdl/sdl_keys.hpp"

#include <SDL.h>

namespace tv {

namespace {

using P = KeyPosition;

struct SdlPosition {
  SDL_Scancode sdl;
  KeyPosition position;
};
constexpr SdlPosition sdl_positions[] = {
    {SDL_SCANCODE_HOME, P::home},         {SDL_SCANCODE_UP, P::up},           {SDL_SCANCODE_PAGEUP, P::page_up},
    {SDL_SCANCODE_LEFT, P::left},         {SDL_SCANCODE_RIGHT, P::right},     {SDL_SCANCODE_END, P::end},
    {SDL_SCANCODE_DOWN, P::down},         {SDL_SCANCODE_PAGEDOWN, P::page_down},
    {SDL_SCANCODE_INSERT, P::insert},     {SDL_SCANCODE_DELETE, P::del},
    {SDL_SCANCODE_KP_0, P::kp_0}, {SDL_SCANCODE_KP_1, P::kp_1}, {SDL_SCANCODE_KP_2, P::kp_2},
    {SDL_SCANCODE_KP_3, P::kp_3}, {SDL_SCANCODE_KP_4, P::kp_4}, {SDL_SCANCODE_KP_5, P::kp_5},
    {SDL_SCANCODE_KP_6, P::kp_6}, {SDL_SCANCODE_KP_7, P::kp_7}, {SDL_SCANCODE_KP_8, P::kp_8},
    {SDL_SCANCODE_KP_9, P::kp_9}, {SDL_SCANCODE_KP_PERIOD, P::kp_period},
    {SDL_SCANCODE_KP_ENTER, P::kp_enter}, {SDL_SCANCODE_KP_PLUS, P::kp_plus},
    {SDL_SCANCODE_KP_MINUS, P::kp_minus}, {SDL_SCANCODE_KP_MULTIPLY, P::kp_multiply},
    {SDL_SCANCODE_KP_DIVIDE, P::kp_divide},
    {SDL_SCANCODE_F1, P::f1}, {SDL_SCANCODE_F2, P::f2}, {SDL_SCANCODE_F3, P::f3}, {SDL_SCANCODE_F4, P::f4},
    {SDL_SCANCODE_F5, P::f5}, {SDL_SCANCODE_F6, P::f6}, {SDL_SCANCODE_F7, P::f7}, {SDL_SCANCODE_F8, P::f8},
    {SDL_SCANCODE_F9, P::f9}, {SDL_SCANCODE_F10, P::f10}, {SDL_SCANCODE_F11, P::f11}, {SDL_SCANCODE_F12, P::f12},
    {SDL_SCANCODE_RETURN, P::enter},      {SDL_SCANCODE_ESCAPE, P::escape},   {SDL_SCANCODE_BACKSPACE, P::backspace},
    {SDL_SCANCODE_TAB, P::tab},           {SDL_SCANCODE_CAPSLOCK, P::caps_lock},
    {SDL_SCANCODE_NUMLOCKCLEAR, P::num_lock},
};

KeyPosition position_of(int scancode) {
  for (const SdlPosition& k : sdl_positions)
    if (k.sdl == scancode) return k.position;
  return P::other;
}

}  // namespace

PcKey translate_sdl_key(int32_t keycode, int scancode, uint16_t modifiers, uint8_t flags) {
  const KeyModifiers m{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
  return translate_pc_key(position_of(scancode), keycode, m, flags);
}

}  // namespace tv
