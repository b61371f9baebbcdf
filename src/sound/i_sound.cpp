/*
 * Plays sound effects by pairing each slot with the mixer voice of the same index and naming a
 * playing slot by a growing handle. A start looks for a finished slot that still holds the sound,
 * else loads the samples into an empty or the oldest slot, and both ways end in I_RestartChannel,
 * which sets the gains and gives out the handle. Calls into the mixer are made under TAudioLock,
 * apart from Render, which the audio backend is given to call. I_InitSound must have opened the
 * device before anything is heard.
 */
#include "sound/i_sound.h"

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/z_zone.h"
#include "sound/i_mixer.h"
#include "sound/i_sfxdata.h"
#include "sound/i_soundgain.h"
#include "sound/platform/i_audio.h"
#include "sound/s_sound.h"

namespace {

// A filled slot outlives its playback: `playing` ends with the voice, while `filled` and `sfx`
// stay so that the samples can be used again.
struct soundslot_t {
  bool filled = false;  // holds samples in its mixer voice
  int32_t sfx = -1;
  int32_t handle = 0;
  bool playing = false;
};

TMixer mixer;
soundslot_t slots[NUMSOUNDSLOTS];
int32_t handlecounter = 1;
bool soundon = false;

void Render(int16_t* frames, int32_t count) { mixer.Mix(frames, count); }

// Every slot empty and every voice silent.
void ClearSlots() {
  TAudioLock lock;
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++) {
    slots[i] = soundslot_t{};
    mixer.Stop(i);
  }
}

// The flag stays until the voice is found finished.
bool SlotPlaying(int32_t index) {
  soundslot_t& slot = slots[index];
  if (!slot.playing) return false;
  TAudioLock lock;
  if (!mixer.Playing(index)) slot.playing = false;
  return slot.playing;
}

std::string SoundName(int32_t sfx) { return sfx >= 0 && sfx < S_SfxCount ? S_SfxTable[sfx].name : std::string(); }

bool LoadVoice(int32_t index, int32_t sfx) {
  const sfxformat_t& format = I_GetSfxFormat(sfx);
  TAudioLock lock;
  return mixer.Load(index, format, S_SfxTable[sfx].data, format.length);
}

// The samples into the slot's voice; false when the mixer refuses their
// format, in which case an external file gives way to the lump for good.
bool LoadSlot(int32_t index, int32_t sfx) {
  if (LoadVoice(index, sfx)) return true;
  if (I_GetSfxFormat(sfx).source != SFXSOURCE_EXTERNAL) return false;
  I_Warning("I_StartSound(): External sound %d caused a problem and will be discarded\r\n", sfx);
  // Marked before CacheSFX runs, so that the external file is not looked for again; the old
  // samples are freed first because CacheSFX loads nothing while they are there.
  I_GetSfxFormat(sfx).source = SFXSOURCE_DISCARDED;
  if (S_SfxTable[sfx].data) Z_Free(S_SfxTable[sfx].data);
  CacheSFX(sfx);
  return LoadVoice(index, sfx);
}

}  // namespace

void I_InitSound() {
  ClearSlots();
  soundon = false;
  if (M_FindParam("-nosound") > 0) return;
  std::string reason;
  soundon = I_AudioBackend().open(Render, reason);
  if (!soundon) ConsolePrintf("I_InitSound(): SDL_OpenAudioDevice Failed, %s\r\n", reason);
}

void I_ShutDownSound() {
  // The device closes and the voices stop before the sample data is freed, so no voice is left
  // playing from it.
  if (soundon) I_AudioBackend().close();
  soundon = false;
  ClearSlots();
  I_FreeSfxFormats();
  S_FreeSoundData();
}

// One pass over the slots looks for three things: a finished slot with this sound, an empty slot,
// and the slot started longest ago. A sound that is still playing is not cut off by its own
// restart but gets a second slot.
int32_t I_StartSound(int32_t sfx, int32_t volume, int32_t separation, int32_t, int32_t) {
  if (!soundon) return handlecounter++;
  int32_t empty = -1;
  int32_t oldest = -1;
  uint32_t oldestage = 0;
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++) {
    const soundslot_t& slot = slots[i];
    if (!slot.filled) {
      empty = i;
      continue;
    }
    if (slot.sfx == sfx && !SlotPlaying(i)) return I_RestartChannel(i, volume, separation);
    // Handles grow with every start, so the widest gap marks the oldest slot: at counter 100,
    // handles 90 and 97 have ages 10 and 3, and the first is taken.
    const uint32_t age = static_cast<uint32_t>(handlecounter) - static_cast<uint32_t>(slot.handle);
    if (oldest < 0 || age > oldestage) {
      oldest = i;
      oldestage = age;
    }
  }
  // With no slot empty, the oldest gives way even if it is still playing.
  const int32_t index = empty >= 0 ? empty : oldest;
  CacheSFX(sfx);
  if (I_GetSfxFormat(sfx).length == 0) {
    I_Warning("I_StartSound(): Sound %d(%s) has zero length.\r\n", sfx, SoundName(sfx));
    return handlecounter;
  }
  if (!LoadSlot(index, sfx)) {
    I_Warning("I_StartSound(): CreateSoundBuffer() failed, result = -1. Sound id = %d (%s).\r\n", sfx,
              SoundName(sfx));
    return 0;
  }
  // Set only after the load succeeded, since I_RestartChannel stops with an error on a slot that
  // is not filled.
  slots[index].filled = true;
  slots[index].sfx = sfx;
  return I_RestartChannel(index, volume, separation);
}

int32_t I_RestartChannel(int32_t slot, int32_t volume, int32_t separation) {
  if (!soundon) return handlecounter++;
  if (slot < 0 || slot >= NUMSOUNDSLOTS || !slots[slot].filled)
    I_Error("I_RestartChannel(): Restarting dead sound at channel %d\r\n", slot);
  int32_t left = 0;
  int32_t right = 0;
  I_SoundGains(volume, separation, left, right);
  {
    TAudioLock lock;
    mixer.Play(slot, left, right);
  }
  slots[slot].playing = true;
  // The slot's earlier handle stops matching here, so a caller still holding it can no longer stop
  // or change the new sound.
  slots[slot].handle = handlecounter;
  return handlecounter++;
}

void I_StopSound(int32_t handle) {
  TAudioLock lock;
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++) {
    if (!slots[i].playing || slots[i].handle != handle) continue;
    mixer.Stop(i);
    // The slot stays filled, so the same sound can be started again without a load.
    slots[i].playing = false;
  }
}

bool I_SoundIsPlaying(int32_t handle) {
  if (!soundon) return false;
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++)
    if (slots[i].handle == handle && SlotPlaying(i)) return true;
  return false;
}

void I_UpdateSoundParams(int32_t handle, int32_t volume, int32_t separation, int32_t) {
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++) {
    if (!slots[i].playing || slots[i].handle != handle) continue;
    int32_t left = 0;
    int32_t right = 0;
    I_SoundGains(volume, separation, left, right);
    TAudioLock lock;
    mixer.SetGains(i, left, right);
    // One handle belongs to one playing slot, so the search can end here.
    return;
  }
}

// Finds a sound that has already ended too, as long as its slot has not been given a new handle.
int32_t I_SoundSlot(int32_t handle) {
  for (int32_t i = 0; i < NUMSOUNDSLOTS; i++)
    if (slots[i].filled && slots[i].handle == handle) return i;
  return -1;
}

// No sound number matches -1, so the next start loads fresh samples. Voices that are playing go
// on, and the slots still count as filled.
void I_ForgetSlotSounds() {
  for (soundslot_t& slot : slots) slot.sfx = -1;
}

void I_SetMusicSource(TMusicSource* source) {
  TAudioLock lock;
  mixer.SetMusicSource(source);
}

void I_ReleaseMusicSource(TMusicSource* source) {
  TAudioLock lock;
  // The comparison keeps a player that goes away late from silencing the source that has since
  // replaced it; test and change share one lock.
  if (mixer.MusicSource() == source) mixer.SetMusicSource(nullptr);
}
