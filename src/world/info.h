// The live state, sprite-name and map-object type tables: created from the
// built-in rows at start-up, grown as records are appended by the patch and
// definition parsers, and freed at shut-down. Record numbers never change;
// a pointer into a table is only good until the next append.
#pragma once

#include <cstdint>

#include "world/info_enums.h"
#include "world/info_records.h"

extern state_t* states;
extern int32_t numstates;
// Four upper-case characters a word, the first in the lowest byte; the word
// after the last name is 0.
extern uint32_t* sprnames;
extern int32_t numsprites;
extern mobjinfo_t* mobjinfo;
extern int32_t nummobjtypes;

// The built-in sprite names as packed words, followed by 0; renames of the
// live table never reach it.
extern const uint32_t spritenames[NUMSPRITES + 1];
// The enumeration names of the built-in rows ("S_NULL", "MT_PLAYER").
extern const char* const statenames[NUMSTATES];
extern const char* const mobjtypenames[NUMMOBJTYPES];

// Four characters packed as sprnames holds them (no case change).
constexpr uint32_t Info_PackSpriteName(const char* name) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

// Creates the tables that do not exist yet, then binds (true) or disables
// (false) the actions of the built-in states. A true call restores the copy
// that a false call or Info_SaveActions kept, once one exists.
void I_InitInfo(bool enableactions);
// Keeps the actions of the built-in states; appended states are never touched.
void Info_SaveActions();
// False when nothing was saved yet.
bool Info_RestoreActions();

// One zeroed record appended; its number.
int32_t Info_GetNewState();
// One zeroed record with InheritsFrom and KurnEdNum -1 appended; its number.
int32_t Info_GetNewMobjInfo();

// The sprite lookup's append: the word at numsprites, then the ending 0.
int32_t Info_AppendSpriteWord(uint32_t word);

// Frees the tables, every list of every state, the editor-number cache and
// the alias list.
void Info_ShutDown();
