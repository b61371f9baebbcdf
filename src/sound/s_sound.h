// The sound layer above the devices: start-up and listener updates.
#pragma once

#include <cstdint>

struct mobj_t;

// Sets the volumes (0..15) the channels start with.
void S_Init(int32_t sfxvolume, int32_t musicvolume);
// Moves the playing sounds relative to the listener (nil: none).
void S_UpdateSounds(const mobj_t* listener);

// Sounds from map objects; no channel plays yet, so these do nothing.
// Finds or adds the sound by name and starts it from the origin (nil:
// unpositioned, full volume).
void S_StartSoundName(const mobj_t* origin, const char* name, bool fullvolume);
// Starts the sound by number from the origin (nil: unpositioned).
void S_StartSound(const mobj_t* origin, int32_t sound, bool fullvolume);
// Stops what the origin plays.
void S_StopOriginSounds(const mobj_t* origin);
// What the origin plays goes on from a copy of its position, so it outlives
// the origin.
void S_DetachSoundOrigin(const mobj_t* origin);

// Level set-up: loads the sounds the level's objects use. Nothing yet.
void S_PrecacheSounds();
// Level set-up: starts the level's music. Nothing yet.
void S_StartLevel();
