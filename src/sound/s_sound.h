// The sound layer above the devices: start-up and listener updates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Base/m_lists.h"

struct mobj_t;
struct soundorigin_t;

// The sound of a name (through the sound aliases, with or without "DS") or
// of its decimal number; a name not yet in the table gets a new entry. 1 with
// a warning for an empty name or a full table.
int32_t S_GetSoundNumForName(std::string_view name);
// The entry's name upper-cased; empty outside the table.
std::string S_GetSoundNameForNum(int32_t n);
// The sounds a sound whose name ends in a digit stands for: every lump that
// differs only in that digit, found once and kept. Nil outside the table.
TDNumberList* S_GetRandomSoundList(int32_t n);
// Frees every random list once, however many entries share it.
void S_FreeRandomSoundLists();
// What the sound layer keeps beside the samples, at sound shut-down.
void S_FreeSoundData();

// Sets the volumes (0..15) the channels start with; no sound's lump is
// looked up yet.
void S_Init(int32_t sfxvolume, int32_t musicvolume);
// Moves the playing sounds relative to the listener (nil: none).
void S_UpdateSounds(const mobj_t* listener);

// Sounds from map objects; no channel plays yet, so these do nothing.
// Finds or adds the sound by name and starts it from the origin (nil:
// unpositioned, full volume).
void S_StartSoundName(const mobj_t* origin, const char* name, bool fullvolume);
// Sound number `sound` of the sound table from the origin (nil:
// unpositioned, full volume), and the same from a sector's sound origin.
void S_StartSound(const mobj_t* origin, int32_t sound, bool fullvolume);
void S_StartSectorSound(const soundorigin_t* origin, int32_t sound, bool fullvolume);
// Sees every numbered start with its origin (a map object or a sector's
// origin); nil: nobody watches.
extern void (*S_SoundWatch)(const void* origin, int32_t sound, bool fullvolume);
// Stops what the origin plays.
void S_StopOriginSounds(const mobj_t* origin);
// What the origin plays goes on from a copy of its position, so it outlives
// the origin.
void S_DetachSoundOrigin(const mobj_t* origin);

// Level set-up: loads the sounds the level's objects use. Nothing yet.
void S_PrecacheSounds();
// Level set-up: starts the level's music. Nothing yet.
void S_StartLevel();
