// The sound and music devices. Sound effects play in 64 slots, each keeping
// one sound's samples after it ends so that the same sound started again is
// only rewound; the channel layer names a playing sound by the handle its
// start returned. Without a device every call still works: starts hand out
// fresh handles and nothing ever plays.
#pragma once

#include <cstdint>

class TMusicSource;

constexpr int32_t NUMSOUNDSLOTS = 64;

void I_InitSound();
void I_ShutDownSound();
// Volume 0..15, separation 0..255 (128 = centre); pitch and priority change
// nothing. 0 when the samples cannot be played.
int32_t I_StartSound(int32_t sfx, int32_t volume, int32_t separation, int32_t pitch, int32_t priority);
// Plays the slot's sound again from its start under a new handle.
int32_t I_RestartChannel(int32_t slot, int32_t volume, int32_t separation);
void I_StopSound(int32_t handle);
bool I_SoundIsPlaying(int32_t handle);
void I_UpdateSoundParams(int32_t handle, int32_t volume, int32_t separation, int32_t pitch);
// The slot holding the handle, -1 when none does.
int32_t I_SoundSlot(int32_t handle);
// No slot's samples are reused for a later start (the sounds' data changed).
void I_ForgetSlotSounds();
// The one music source mixed beside the effects (nil: none).
void I_SetMusicSource(TMusicSource* source);
// No music source when it is this one (it is going away).
void I_ReleaseMusicSource(TMusicSource* source);

// The music players (i_music.cpp), every one in a fixed order.
void I_InitMusic();
void I_ShutDownMusic();
// Once per frame: advances the current music player.
void I_UpdateMusic();
// The current music player's volume 0..15.
void I_SetMusicPlayerVolume(int32_t volume);
