// One player's input for one tic. In memory the fields stand apart; the
// 15-byte wire form (packets, demos, savegames) is written field by field.
#pragma once

#include <cstdint>

// buttons
constexpr uint8_t BT_ATTACK = 1;
constexpr uint8_t BT_USE = 2;
constexpr uint8_t BT_CHANGE = 4;  // weapon number in bits 3..5
constexpr uint8_t BT_WEAPONMASK = 0x38;
constexpr int32_t BT_WEAPONSHIFT = 3;
constexpr uint8_t BT_SPECIAL = 0x80;  // pause or save, handled by the game flow

// buttons2
constexpr uint8_t BT2_PLASMABOMB = 1;
constexpr uint8_t BT2_AFTERBURNER = 2;

struct ticcmd_t {
  int8_t forwardmove;
  int8_t sidemove;  // positive: right
  int16_t angleturn;  // 1/65536 turn, positive: left
  int16_t consistancy;
  uint8_t chatchar;
  uint8_t buttons;
  uint8_t buttons2;
  uint8_t savegame;  // 1: save into slot 10
  uint8_t lookleftright;  // 4-bit signed: positive left, -8 straight ahead
  uint8_t flyup;
  uint8_t flydown;
  uint16_t look;  // 12-bit signed modulo 4096, -2048 centres

  // Field by field: the padding byte before `look` holds whatever was there.
  bool operator==(const ticcmd_t&) const = default;
};
