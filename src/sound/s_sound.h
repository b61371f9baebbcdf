// The sound layer above the devices: start-up and listener updates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Base/m_lists.h"
#include "sound/s_origin.h"

struct mobj_t;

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

// Start-up: the volumes (0..15), the channels and the sound commands; no
// sound's lump is looked up yet.
void S_Init(int32_t sfxvolume, int32_t musicvolume);
// Out of range: a warning and 15.
void S_SetSfxVolume(int32_t volume);
// Out of range: a developer error and 8.
void S_SetMusicVolume(int32_t volume);
// After each batch of tics: moves the playing sounds relative to the
// listener (the console player's object) and frees the ended ones.
void S_UpdateSounds(const mobj_t* listener);

// Sound sfx (through its alias) from a map object, a sector's origin or
// nowhere (nil); a full-volume sound is neither attenuated nor panned.
void S_StartSound(const mobj_t* origin, int32_t sfx, bool fullvolume);
void S_StartSound(const soundorigin_t* origin, int32_t sfx, bool fullvolume);
// Sees every start, numbered or named, with its origin (a map object or a
// sector's origin) and the number asked for or found; nil: nobody watches.
extern void (*S_SoundWatch)(const void* origin, int32_t sfx, bool fullvolume);
// Finds or adds the sound by name and starts it from the origin.
void S_StartSoundName(const mobj_t* origin, const char* name, bool fullvolume);
// Stops the first sound the origin plays.
void S_StopOriginSounds(const mobj_t* origin);
// The first sound the origin plays goes on from a copy of its position, so
// it outlives the origin.
void S_DetachSoundOrigin(const mobj_t* origin);

// Level set-up: loads the sounds the level's objects use.
void S_PrecacheSounds();
// Level set-up: stops every channel before the level's objects go, then
// starts the level's music.
void S_StartLevel();
