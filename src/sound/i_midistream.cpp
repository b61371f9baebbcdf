#include "sound/i_midistream.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_defaults.h"

namespace {

constexpr char MUSMAGIC[4] = {'M', 'U', 'S', 0x1A};

registeredsong_t* streamed = nullptr;

}  // namespace

bool I_IsMusData(const void* data, int32_t size) { return data && size >= 4 && std::memcmp(data, MUSMAGIC, 4) == 0; }

void I_InitMidiStream() {}
void I_ShutDownMidiStream() {}
bool I_MidiStreamOpen() { return false; }
void I_SetStreamedSong(registeredsong_t* song) { streamed = song; }
registeredsong_t* I_StreamedSong() { return streamed; }
void I_ForgetStreamVolume() {}

// Counting the score arrives with the MUS player.
int32_t I_CountMusEvents(const void*, int32_t) { return 2; }

bool I_MusToMidi(const void* data, int32_t size, std::vector<midistreamevent_t>&) {
  // The conversion itself arrives with the MUS player.
  if (I_IsMusData(data, size)) return true;
  I_Warning("I_MusToMidi(): Not a MUS file\r\n");
  return false;
}

void I_StopMusic(registeredsong_t*) {}
void I_PauseSong() {}
void I_ResumeSong() {}
void I_SetMusicVolume(int32_t volume) { music_volume = volume; }
void I_ProcessMusic() {}
