// The MIDI file player: plays the temporary file music registration writes.
// No player is built yet: every call plays nothing.
#pragma once

#include <cstdint>
#include <string>

void I_InitMidiFile();
void I_PlayMidiFile(const std::string& filename);
void I_StopMidiFile();
void I_PauseMidiFile();
void I_ResumeMidiFile();
void I_SetMidiFileVolume(int32_t volume);
void I_UpdateMidiFile();
void I_ShutDownMidiFile();
