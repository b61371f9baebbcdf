// The input devices: keyboard, mouse and joystick.
#pragma once

void I_InitInput();
void I_ShutDownInput();
// Reads the devices and posts events.
void I_PollInput();
// Acquires the keyboard when active, releases it when inactive.
void I_ActivateInput(bool active);
// The keyboard lock that autorunmode 2 follows; off until the devices exist.
bool I_GetCapsLock();
