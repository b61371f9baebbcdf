// Deferred requests the main loop applies between tics (display-mode changes).
#pragma once

#include <cstdint>

// Asks for that display size; applied at the end of the main-loop pass.
void D_NotifyDisplayModeChange(int32_t width, int32_t height);
// Applies what was requested since the last pass.
void D_ProcessNotifications();
