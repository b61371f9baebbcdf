// Music registration and the player dispatch: a song's first bytes choose
// its player, and stop, pause, resume, volume and the per-frame update go to
// the player of the current music state. I_InitMusic, I_ShutDownMusic,
// I_UpdateMusic and I_SetMusicPlayerVolume are declared in i_sound.h.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/i_midistream.h"

enum : int32_t {
  MUSICSTATE_NONE,
  MUSICSTATE_MIDISTREAM,  // MUS data
  MUSICSTATE_MIDIFILE,
  MUSICSTATE_MP3,
  MUSICSTATE_MOD,
  MUSICSTATE_S3M,
  MUSICSTATE_IT,
  MUSICSTATE_XM,
};

// What a song's first bytes say it is, tested in this order.
enum : int32_t {
  SONGFORMAT_UNKNOWN,
  SONGFORMAT_MOD,
  SONGFORMAT_S3M,
  SONGFORMAT_XM,
  SONGFORMAT_IT,
  SONGFORMAT_MP3,  // the descriptor music selection makes
  SONGFORMAT_ID3,  // an MP3 file stored as a lump: not played
  SONGFORMAT_MUS,
  SONGFORMAT_MIDI,
};

struct registeredsong_t {
  int32_t count = 0;  // 2 for data that is not MUS
  int32_t position = 0;
  std::vector<midistreamevent_t> events;     // as sent, changed by the volume
  std::vector<midistreamevent_t> converted;  // as the conversion made them
  midistreamheader_t headers[2];             // the chunks in flight
};

int32_t I_SongFormat(const void* data, int32_t size);
int32_t I_MusicState();
// Hands the data to its player; nil when it failed to start. Unknown data
// gets a song that plays nothing.
registeredsong_t* I_RegisterSong(const void* data, int32_t size);
void I_UnRegisterSong(registeredsong_t* song);
void I_PlaySong(registeredsong_t* song, bool looping);
void I_StopSong(registeredsong_t* song);
void I_PauseMusicPlayer();
void I_ResumeMusicPlayer();
void I_StopMusicPlayer(registeredsong_t* song);
