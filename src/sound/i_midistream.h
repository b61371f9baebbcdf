// MUS music through a MIDI stream. Only the format test is here so far: no
// stream ever opens, so MUS data is recognised and stays silent.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/i_music.h"

// With "-nomusic" nothing opens.
void I_InitMidiStream();
void I_ShutDownMidiStream();
bool I_MidiStreamOpen();
// The song whose events the stream plays (nil: none).
void I_SetStreamedSong(registeredsong_t* song);
registeredsong_t* I_StreamedSong();
// The volume is applied again at the next feeding.
void I_ForgetStreamVolume();
// Starts with "MUS" 0x1A.
bool I_IsMusData(const void* data, int32_t size);
// Events the conversion makes; 2 for data that is not MUS.
int32_t I_CountMusEvents(const void* data, int32_t size);
// False with a warning for data that is not MUS.
bool I_MusToMidi(const void* data, int32_t size, std::vector<midistreamevent_t>& events);
void I_StopMusic(registeredsong_t* song);
void I_PauseSong();
void I_ResumeSong();
void I_SetMusicVolume(int32_t volume);
void I_ProcessMusic();
