// The sound layer above the devices: start-up and listener updates.
#pragma once

#include <cstdint>

struct mobj_t;

// Sets the volumes (0..15) the channels start with.
void S_Init(int32_t sfxvolume, int32_t musicvolume);
// Moves the playing sounds relative to the listener (nil: none).
void S_UpdateSounds(const mobj_t* listener);
