/*
 * Shares a fixed set of channels among the game's sounds. A start request resolves the sound's
 * alias, works out volume and stereo position from the listener, claims a channel and passes the
 * sound to the device layer, whose handle the channel keeps. S_UpdateSounds() then follows moving
 * origins and releases channels whose sound has ended or gone out of hearing. A channel is in use
 * while its sfxinfo is set. Positions come through S_WorldView; without one, sounds play centred.
 */
#include "sound/s_channels.h"

#include <algorithm>
#include <cstdlib>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "sound/i_sfxdata.h"
#include "sound/i_sound.h"
#include "sound/s_sound.h"
#include "sound/s_worldview.h"

const TSoundWorldView* S_WorldView = nullptr;
channel_t* S_Channels = nullptr;
int32_t S_NumChannels = 0;

namespace {

constexpr int32_t NORMALPITCH = 128;
constexpr int32_t CENTRE = 128;
constexpr int32_t FULLVOLUMEPRIORITY = 48;
constexpr int32_t POSITIONEDPRIORITY = 64;
constexpr int64_t CLIPPINGDIST = int64_t{3000} * FRACUNIT;
constexpr int64_t CLOSEDIST = int64_t{512} * FRACUNIT;
constexpr int64_t TOUCHDIST = int64_t{8} * FRACUNIT;
// Width in map units of the zone between CLOSEDIST and CLIPPINGDIST over which the volume falls.
constexpr int32_t ATTENUATOR = 3000 - 512;
// Where a sound is heard however far: map 8 of every episode.
constexpr int32_t OPENMAP = 8;
// 96 in fixed point, so separation stays within 96 of CENTRE: 32 to 224.
constexpr fixed_t SEPARATIONRANGE = 0x600000;

TSoundOrigin ObjectOrigin(const mobj_t* mo) {
  return mo ? TSoundOrigin{TSoundOriginKind::Object, mo} : TSoundOrigin{};
}

const mobj_t* ConsoleObject() { return S_WorldView ? S_WorldView->consoleobject() : nullptr; }
const mobj_t* EngineSound() { return S_WorldView ? S_WorldView->enginesound() : nullptr; }
const mobj_t* MessageSound() { return S_WorldView ? S_WorldView->messagesound() : nullptr; }
int32_t CurrentMap() { return S_WorldView ? S_WorldView->map() : 1; }

bool IsObject(TSoundOrigin origin, const mobj_t* mo) {
  return mo && origin.kind == TSoundOriginKind::Object && origin.address == mo;
}

// The console player's own object or one its ship keeps at its position.
bool IsPlayerObject(TSoundOrigin origin) {
  return IsObject(origin, ConsoleObject()) || IsObject(origin, EngineSound()) || IsObject(origin, MessageSound());
}

// Needs S_WorldView; callers test it first.
void ObjectPosition(const mobj_t* mo, fixed_t& x, fixed_t& y) {
  fixed_t z = 0;
  S_WorldView->position(mo, x, y, z);
}

// Sector and detached origins are read alike.
void OriginPosition(TSoundOrigin origin, fixed_t& x, fixed_t& y) {
  if (origin.kind == TSoundOriginKind::Object) {
    ObjectPosition(static_cast<const mobj_t*>(origin.address), x, y);
    return;
  }
  const auto* place = static_cast<const soundorigin_t*>(origin.address);
  x = place->x;
  y = place->y;
}

bool SamePlace(fixed_t x, fixed_t y, const mobj_t* mo) {
  if (!mo) return false;
  fixed_t mx = 0;
  fixed_t my = 0;
  ObjectPosition(mo, mx, my);
  return mx == x && my == y;
}

// The entry's volume offset on top of volume, at most sfx_volume; false when
// the result is below 1.
bool LinkedVolume(const sfxinfo_t& entry, int32_t& volume) {
  volume += entry.volume;
  if (volume < 1) return false;
  volume = std::min(volume, sfx_volume);
  return true;
}

int32_t Separation(const mobj_t* listener, fixed_t x, fixed_t y) {
  fixed_t lx = 0;
  fixed_t ly = 0;
  ObjectPosition(listener, lx, ly);
  const angle_t bearing = R_PointToAngle2(lx, ly, x, y);
  const angle_t facing = S_WorldView->facing(listener);
  // The angle from the facing round to the bearing. Equal angles give 0xFFFFFFFF, just short of a
  // full turn, where the sine is so small that the division below truncates it to 0 and the sound
  // stays centred. A quarter turn gives about 128 - 96 = 32, three quarters about 224.
  const angle_t d = bearing > facing ? bearing - facing : bearing + (0xFFFFFFFFu - facing);
  const int64_t product = (int64_t{SEPARATIONRANGE} * FineSineTable[d >> ANGLETOFINESHIFT]) >> 16;
  return CENTRE - static_cast<int32_t>(product / FRACUNIT);
}

// A smaller number is a more important sound: S_FindChannel() takes channels from larger ones
// first.
int32_t Priority(const sfxinfo_t* entry) { return entry->priority; }

// The tests are plain function pointers and capture nothing, so origin and sfxinfo are handed
// through to them. The lowest matching index wins.
int32_t FirstChannel(bool (*match)(const channel_t&, TSoundOrigin, const sfxinfo_t*), TSoundOrigin origin,
                     const sfxinfo_t* sfxinfo) {
  for (int32_t i = 0; i < S_NumChannels; i++)
    if (match(S_Channels[i], origin, sfxinfo)) return i;
  return -1;
}

}  // namespace

void S_InitChannels() {
  snd_channels = std::clamp(snd_channels, MINSOUNDCHANNELS, MAXSOUNDCHANNELS);
  // Allocated once at the largest size, so the array does not move when snd_channels changes; a
  // detached origin points into its own channel.
  if (!S_Channels) S_Channels = new channel_t[MAXSOUNDCHANNELS];
  S_NumChannels = snd_channels;
  for (int32_t i = 0; i < MAXSOUNDCHANNELS; i++) S_Channels[i] = channel_t{};
}

// Told of a request before its alias is resolved or its number checked, so it also hears of sounds
// that do not play.
void (*S_SoundWatch)(const void*, int32_t, bool) = nullptr;

void S_StartSound(const mobj_t* origin, int32_t sfx, bool fullvolume) {
  if (S_SoundWatch) S_SoundWatch(origin, sfx, fullvolume);
  // Negative numbers are dropped quietly; those past the table go on to S_StartSoundAtVolume(),
  // which reports them.
  if (sfx < 0) return;
  if (sfx < S_SfxCount && !S_SfxTable[sfx].alias.empty()) sfx = S_GetSoundNumForName(S_SfxTable[sfx].alias);
  S_StartSoundAtVolume(ObjectOrigin(origin), sfx, sfx_volume, fullvolume);
}

void S_StartSound(const soundorigin_t* origin, int32_t sfx, bool fullvolume) {
  if (S_SoundWatch) S_SoundWatch(origin, sfx, fullvolume);
  if (sfx < 0) return;
  if (sfx < S_SfxCount && !S_SfxTable[sfx].alias.empty()) sfx = S_GetSoundNumForName(S_SfxTable[sfx].alias);
  const TSoundOrigin place = origin ? TSoundOrigin{TSoundOriginKind::Sector, origin} : TSoundOrigin{};
  S_StartSoundAtVolume(place, sfx, sfx_volume, fullvolume);
}

void S_StartSoundName(const mobj_t* origin, const char* name, bool fullvolume) {
  const int32_t sfx = S_GetSoundNumForName(name ? name : "");
  if (S_SoundWatch) S_SoundWatch(origin, sfx, fullvolume);
  S_StartSoundAtVolume(ObjectOrigin(origin), sfx, sfx_volume, fullvolume);
}

void S_StartSoundAtVolume(TSoundOrigin origin, int32_t sfx, int32_t volume, bool fullvolume) {
  if (sfx < 1 || sfx >= S_SfxCount) {
    I_DevParmError("S_StartSoundAtVolume(): Bad sfx #: %d\r\n", sfx);
    return;
  }
  sfxinfo_t& entry = S_SfxTable[sfx];
  int32_t pitch = NORMALPITCH;
  // This priority goes to the device layer; the contest for a channel uses the table entry's own.
  int32_t priority = fullvolume ? FULLVOLUMEPRIORITY : POSITIONEDPRIORITY;
  if (entry.link) {
    pitch = entry.pitch;
    priority = entry.priority;
    if (!LinkedVolume(entry, volume)) return;
  }
  int32_t separation = CENTRE;
  const mobj_t* listener = ConsoleObject();
  if (origin.kind != TSoundOriginKind::None && !IsObject(origin, listener) && !fullvolume) {
    const bool audible = S_ComputeSoundParams(listener, origin, volume, separation);
    if (S_WorldView) {
      fixed_t x = 0;
      fixed_t y = 0;
      OriginPosition(origin, x, y);
      // Whatever sounds from the player's exact spot is centred, as a bearing over no distance
      // means nothing.
      if (SamePlace(x, y, listener) || SamePlace(x, y, EngineSound()) || SamePlace(x, y, MessageSound()))
        separation = CENTRE;
    }
    if (!audible) return;
  }
  // Drawn before the sound is looked at, so the random sequence advances for 32 and 87 too, which
  // keep their pitch. Sounds 10 to 13 vary by -7 to +8, the others by -15 to +16.
  const int32_t r = M_MiscRandom();
  if (sfx >= 10 && sfx <= 13) pitch += 8 - (r & 15);
  else if (sfx != 32 && sfx != 87) pitch += 16 - (r & 31);
  pitch = std::clamp(pitch, 0, 255);

  // Comes before the search so that an origin's new sound replaces its old one and can take the
  // channel this frees.
  S_StopOriginSounds(origin);
  const int32_t index = S_FindChannel(origin, &entry);
  if (index < 0) {
    I_DevParmWarning("S_StartSoundAtVolume(): Can not find channel for sfx=%d\r\n", sfx);
    return;
  }
  channel_t& channel = S_Channels[index];
  // The lump number is kept in the table after the first use. A failed search leaves it negative,
  // so each start searches again, but the warning is given once.
  if (entry.lumpnum < 0) entry.lumpnum = I_FindSfxLump(entry);
  if (entry.lumpnum < 0) {
    if (!entry.reportedmissing) I_Warning("S_StartSoundAtVolume(): Sfx #: %d not found.\r\n", sfx);
    entry.reportedmissing = true;
    return;
  }
  // A count below zero restarts from zero: -1 becomes 1, while 2 becomes 3.
  entry.usefulness = std::max(entry.usefulness, 0) + 1;
  channel.handle = I_StartSound(sfx, volume, separation, pitch, priority);
  channel.fullvolume = fullvolume;
}

void S_StopOriginSounds(TSoundOrigin origin) {
  for (int32_t i = 0; i < S_NumChannels; i++) {
    if (S_Channels[i].sfxinfo && S_Channels[i].origin == origin) {
      S_StopChannel(i);
      return;
    }
  }
}

void S_StopOriginSounds(const mobj_t* origin) { S_StopOriginSounds(ObjectOrigin(origin)); }

// Has to be called while the object still exists, since its position is read here. The sound plays
// on from that last place, and S_UpdateSounds() no longer follows a pointer to the object.
void S_DetachSoundOrigin(const mobj_t* origin) {
  if (!origin || !S_WorldView) return;
  for (int32_t i = 0; i < S_NumChannels; i++) {
    channel_t& channel = S_Channels[i];
    if (!channel.sfxinfo || !IsObject(channel.origin, origin)) continue;
    S_WorldView->position(origin, channel.detached.x, channel.detached.y, channel.detached.z);
    channel.origin = {TSoundOriginKind::Detached, &channel.detached};
    return;
  }
}

// Does nothing on a free channel, so callers need not check. Clearing sfxinfo is what frees it;
// the old origin stays behind, which is why searches test sfxinfo first.
void S_StopChannel(int32_t index) {
  channel_t& channel = S_Channels[index];
  if (!channel.sfxinfo) return;
  if (I_SoundIsPlaying(channel.handle)) I_StopSound(channel.handle);
  channel.sfxinfo->usefulness--;
  channel.sfxinfo = nullptr;
}

void S_StopAllChannels() {
  for (int32_t i = 0; i < S_NumChannels; i++) S_StopChannel(i);
}

// Volume is worked out from sfx_volume, not scaled from the caller's value, which survives when
// there is no listener or the sound is out of range.
bool S_ComputeSoundParams(const mobj_t* listener, TSoundOrigin origin, int32_t& volume, int32_t& separation) {
  if (!listener || !S_WorldView) return true;
  fixed_t lx = 0;
  fixed_t ly = 0;
  ObjectPosition(listener, lx, ly);
  fixed_t x = 0;
  fixed_t y = 0;
  OriginPosition(origin, x, y);
  const int64_t adx = std::llabs(int64_t{lx} - x);
  const int64_t ady = std::llabs(int64_t{ly} - y);
  // Approximates the distance without a square root: 300 by 400 units gives 700 - 150 = 550, where
  // the true value is 500. The 64-bit differences can not overflow across the map.
  int64_t dist = adx + ady - std::min(adx, ady) / 2;
  if (dist == 0) {
    separation = CENTRE;
    volume = sfx_volume;
    return sfx_volume > 0;
  }
  const bool openmap = CurrentMap() == OPENMAP;
  if (!openmap && dist > CLIPPINGDIST) return false;
  separation = Separation(listener, x, y);
  const int32_t v = sfx_volume;
  if (dist < TOUCHDIST) {
    volume = IsObject(origin, MessageSound()) ? std::min(v + 1, 15) : v;
  } else if (dist < CLOSEDIST) {
    // One step below full, but a setting of 1 stays audible; 0 gives -1 and counts as silent.
    volume = v - 1 == 0 ? 1 : v - 1;
  } else {
    // The clamp matters on the open map, where a farther sound would make w negative. Halfway, at
    // 1756 units, w is 1244: a setting of 8 gives 4 - 1 = 3, while the open map gives 15 - 3 = 12,
    // cut to 7. At the far edge the ordinary formula gives 1.
    dist = std::min(dist, CLIPPINGDIST);
    const int32_t w = static_cast<int32_t>((CLIPPINGDIST - dist) >> FRACBITS);
    if (openmap) volume = std::min(15 + ((v - 15) * w) / ATTENUATOR, v - 1);
    else volume = std::min(std::max((v * w) / ATTENUATOR - 1, 1), v - 1);
  }
  return volume > 0;
}

// Tries in turn a free channel or the origin's own, a less important sound, then an equally
// important one. The later tests can read c.sfxinfo because the first found no free channel.
int32_t S_FindChannel(TSoundOrigin origin, sfxinfo_t* sfxinfo) {
  int32_t index = FirstChannel(
      [](const channel_t& c, TSoundOrigin o, const sfxinfo_t*) {
        return !c.sfxinfo || (o.kind != TSoundOriginKind::None && c.origin == o);
      },
      origin, sfxinfo);
  if (index < 0)
    index = FirstChannel([](const channel_t& c, TSoundOrigin, const sfxinfo_t* s) { return Priority(c.sfxinfo) > Priority(s); },
                         origin, sfxinfo);
  if (index < 0)
    index = FirstChannel([](const channel_t& c, TSoundOrigin, const sfxinfo_t* s) { return Priority(c.sfxinfo) == Priority(s); },
                         origin, sfxinfo);
  // A last resort for unpositioned sounds and the player's own: they may push out a sound from
  // elsewhere in the world even if it is more important.
  if (index < 0 && (origin.kind == TSoundOriginKind::None || IsPlayerObject(origin)))
    index = FirstChannel(
        [](const channel_t& c, TSoundOrigin, const sfxinfo_t*) {
          return c.origin.kind != TSoundOriginKind::None && !IsPlayerObject(c.origin);
        },
        origin, sfxinfo);
  if (index < 0) return -1;
  S_StopChannel(index);
  channel_t& channel = S_Channels[index];
  channel.sfxinfo = sfxinfo;
  channel.origin = origin;
  // No device sound belongs to the channel until the caller stores the handle from I_StartSound().
  channel.handle = 0;
  return index;
}

void S_UpdateSounds(const mobj_t* listener) {
  for (int32_t i = 0; i < S_NumChannels; i++) {
    channel_t& channel = S_Channels[i];
    if (!channel.sfxinfo) continue;
    // A sound that ended by itself is still released here, which frees its channel and lowers its
    // usefulness.
    if (!I_SoundIsPlaying(channel.handle)) {
      S_StopChannel(i);
      continue;
    }
    const sfxinfo_t& entry = *channel.sfxinfo;
    int32_t volume = sfx_volume;
    int32_t separation = CENTRE;
    int32_t pitch = NORMALPITCH;
    if (entry.link) {
      pitch = entry.pitch;
      if (!LinkedVolume(entry, volume)) {
        S_StopChannel(i);
        continue;
      }
    }
    // These keep the volume and position they started with, though the linked volume test above
    // can already have stopped them.
    if (channel.origin.kind == TSoundOriginKind::None || IsObject(channel.origin, listener)) continue;
    if (channel.fullvolume) {
      I_UpdateSoundParams(channel.handle, sfx_volume, CENTRE, pitch);
      continue;
    }
    const bool audible = S_ComputeSoundParams(listener, channel.origin, volume, separation);
    // The engine and message objects count as the listener's own ship, so their sounds stay
    // centred even if their positions differ slightly from the player's.
    if (listener && listener == ConsoleObject() &&
        (IsObject(channel.origin, EngineSound()) || IsObject(channel.origin, MessageSound())))
      separation = CENTRE;
    if (audible) I_UpdateSoundParams(channel.handle, volume, separation, pitch);
    else S_StopChannel(i);
  }
}
