// The logical sound channels: which sound plays from which origin, which
// channel a new sound takes, and how distance and bearing from the console
// player become volume and separation.
#pragma once

#include <cstdint>

#include "sound/s_origin.h"
#include "sound/s_sfx.h"

struct mobj_t;

enum class TSoundOriginKind : uint8_t { None, Object, Sector, Detached };

// A channel's origin: the address it was started with and its kind. A
// detached origin points at the channel's own copy, read as a sector's.
struct TSoundOrigin {
  TSoundOriginKind kind = TSoundOriginKind::None;
  const void* address = nullptr;
  bool operator==(const TSoundOrigin& other) const { return kind == other.kind && address == other.address; }
};

struct channel_t {
  sfxinfo_t* sfxinfo = nullptr;  // nil: free
  TSoundOrigin origin;
  soundorigin_t detached{};
  int32_t handle = 0;
  bool fullvolume = false;
};

constexpr int32_t MINSOUNDCHANNELS = 8;
constexpr int32_t MAXSOUNDCHANNELS = 64;

// Made once by S_InitChannels; snd_channels entries, all free.
extern channel_t* S_Channels;
extern int32_t S_NumChannels;

// Clamps snd_channels to 8..64 and makes the channels once.
void S_InitChannels();

void S_StartSoundAtVolume(TSoundOrigin origin, int32_t sfx, int32_t volume, bool fullvolume);
void S_StopOriginSounds(TSoundOrigin origin);
void S_StopChannel(int32_t index);
// Every busy channel, as at a level's start.
void S_StopAllChannels();

// False when the origin is out of hearing; pitch is not changed.
bool S_ComputeSoundParams(const mobj_t* listener, TSoundOrigin origin, int32_t& volume, int32_t& separation);
// The channel the sound takes, freed for it; -1 when none may be.
int32_t S_FindChannel(TSoundOrigin origin, sfxinfo_t* sfxinfo);
