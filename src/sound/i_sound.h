// The sound and music devices.
#pragma once

void I_InitSound();
void I_ShutDownSound();
void I_InitMusic();
void I_ShutDownMusic();
// Once per frame: advances the current music player.
void I_UpdateMusic();
