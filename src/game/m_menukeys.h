// The keys the menus know, and what the function keys do while the menus
// are closed.
#pragma once

#include <cstdint>

constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_BACKSPACE = 127;
constexpr int32_t KEY_LEFTARROW = 172;
constexpr int32_t KEY_UPARROW = 173;
constexpr int32_t KEY_RIGHTARROW = 174;
constexpr int32_t KEY_DOWNARROW = 175;
constexpr int32_t KEY_RALT = 184;
constexpr int32_t KEY_F1 = 187;
constexpr int32_t KEY_F2 = 188;
constexpr int32_t KEY_F3 = 189;
constexpr int32_t KEY_F4 = 190;
constexpr int32_t KEY_F5 = 191;
constexpr int32_t KEY_F6 = 192;
constexpr int32_t KEY_F7 = 193;
constexpr int32_t KEY_F8 = 194;
constexpr int32_t KEY_F9 = 195;
constexpr int32_t KEY_F10 = 196;
constexpr int32_t KEY_PGDN = 197;
constexpr int32_t KEY_PGUP = 198;
constexpr int32_t KEY_F11 = 215;
constexpr int32_t KEY_F12 = 216;

// The function keys, ESCAPE, ALT + ENTER and the view-size keys; false for
// the others.
bool M_FunctionKey(int32_t key);
