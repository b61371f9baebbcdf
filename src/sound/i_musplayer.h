// MUS music (music state 1): the converted song fed to a MIDI stream in
// chunks of 512 events from the per-frame update, two chunks in flight, the
// position wrapping to the start so the song repeats.
#pragma once

#include <cstdint>

#include "sound/i_music.h"

constexpr int32_t MUS_CHUNKEVENTS = 512;

// Opens the stream on the synthesizer; with "-nomusic" or without one
// nothing opens.
void I_InitMidiStream();
void I_ShutDownMidiStream();
bool I_MidiStreamOpen();
// The song whose events the stream plays (nil: none).
void I_SetStreamedSong(registeredsong_t* song);
registeredsong_t* I_StreamedSong();
// The volume is applied again at the next feeding.
void I_ForgetStreamVolume();
void I_StopMusic(registeredsong_t* song);
void I_PauseSong();
void I_ResumeSong();
void I_SetMusicVolume(int32_t volume);
void I_ProcessMusic();
