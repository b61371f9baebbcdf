#include "sound/i_midifile.h"

void I_InitMidiFile() {}
void I_PlayMidiFile(const std::string&) {}
void I_StopMidiFile() {}
void I_PauseMidiFile() {}
void I_ResumeMidiFile() {}
void I_SetMidiFileVolume(int32_t) {}
void I_UpdateMidiFile() {}
void I_ShutDownMidiFile() {}
