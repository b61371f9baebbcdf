// Deferred requests the main loop applies between tics (display-mode changes).
#pragma once

// Applies what was requested since the last pass.
void D_ProcessNotifications();
