// The 1613-byte form of a player record, as savegames and the world traces
// carry it: little-endian, field by field. The own object and the attacker are
// written 0 (the savegame restores them), the weapon layers' states as state
// numbers, the lock-on target and the sound objects as object keys; 0 stands
// for none.
#pragma once

#include <cstdint>

struct player_t;

constexpr int32_t PLAYERRECORDBYTES = 1613;

// Byte offsets of the fields other code reads by position.
enum playerrecordoffset_t : int32_t {
  PRO_MO = 0,
  PRO_PLAYERSTATE = 4,
  PRO_VIEWZ = 5,
  PRO_HOVERBOB = 9,
  PRO_VIEWHEIGHT = 13,
  PRO_BOB = 21,
  PRO_HEALTH = 36,
  PRO_MESSAGE = 294,
  PRO_ATTACKER = 558,
  PRO_PSPRITES = 574,  // 2 x (state, tics, x, y)
  PRO_PLAYERNAME = 723,
  PRO_LOCKTARGET = 1542,
  PRO_ENGINESOUND = 1550,
  PRO_MESSAGESOUND = 1554,
  PRO_CMD = 1598,
};

// Writes the record's 1613 bytes at `out`.
void P_WritePlayerRecord(const player_t& player, uint8_t* out);
// Reads the fields from the 1613 bytes at `in`. The own object and the
// attacker are left as they are; a state number outside the table, a key of
// no live object or an over-long name is warned about and read as none or cut;
// a bob outside 0..MAXBOB is warned about and clamped.
void P_ReadPlayerRecord(const uint8_t* in, player_t& player);
