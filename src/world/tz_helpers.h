// The game's object helpers: effects spawned by type name, sound sources,
// the lengths of the game's sounds, the mission messages, the quit quotes and
// the help prompt of a level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/d_types.h"

struct mobj_t;

// The message a player gets on arriving in the level: the first levels also
// point at the help key.
std::string TZ_HelpPrompt(int32_t episode, int32_t map);

// Each spawns one object of the game's type at (x, y, z); nil while the
// definitions hold no such type.
mobj_t* TZ_SpawnBigExplosion(fixed_t x, fixed_t y, fixed_t z);
mobj_t* TZ_SpawnMissileWall(fixed_t x, fixed_t y, fixed_t z);
mobj_t* TZ_SpawnEnemyMissile(fixed_t x, fixed_t y, fixed_t z);
mobj_t* TZ_SpawnEnemySeekerMissile(fixed_t x, fixed_t y, fixed_t z);
mobj_t* TZ_SpawnBigSmoke(fixed_t x, fixed_t y, fixed_t z);
// A splat of the game's blood near (x, y, z), thrown up and cut short by a
// random part of its first state; nil without the type.
mobj_t* TZ_SpawnBloodSplat(fixed_t x, fixed_t y, fixed_t z);

// An invisible object at (x, y) that plays the sound; nil when none can be
// spawned.
mobj_t* TZ_SpawnSoundSource(fixed_t x, fixed_t y, const char* sound);
mobj_t* TZ_SpawnFullVolumeSoundSource(fixed_t x, fixed_t y, const char* sound);

// The length in tics of the game's sound 0..44, read once from its RIFF lump;
// -1 outside 0..44 or when the lump gives none (tried again next call).
int32_t TZ_GetSoundNumber(int32_t index);
// The length in tics of a RIFF WAVE image; -1 when it is not one.
int32_t TZ_RiffSoundTics(const uint8_t* data, size_t size);
// Tests only: forgets every length read.
void TZ_ResetSoundNumbers();

// One mission message: its text, the game sound that speaks it (-1 none) and
// whether it tells of a completed objective.
struct tarnomessage_t {
  std::string text;
  int32_t sound;
  int32_t flag;
};
constexpr int32_t NUMTARNOMESSAGES = 13;
// Patch strings may point the texts elsewhere.
extern tarnomessage_t tarnomessages[NUMTARNOMESSAGES];

// The quotes of the quit screen.
constexpr int32_t NUMQUITQUOTES = 147;
extern const char* const TZ_QuitQuotes[NUMQUITQUOTES];
