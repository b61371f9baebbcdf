// The MIDI file player (music state 2): the one TMidi of the system, playing
// its own copy of the file looping, and the remembered master volume.
#pragma once

#include <cstdint>

class TMidi;

void I_InitMidiFile();
// Replaces what plays; false (with the player's warning) when the data
// cannot be played.
bool I_PlayMidiFile(const void* data, int32_t size);
void I_StopMidiFile();
void I_PauseMidiFile();
void I_ResumeMidiFile();
void I_SetMidiFileVolume(int32_t volume);
// Every frame: the master volume again on every channel.
void I_UpdateMidiFile();
void I_ShutDownMidiFile();
// The player, nil when none (tests).
TMidi* I_MidiFilePlayer();
