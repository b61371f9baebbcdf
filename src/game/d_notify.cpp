#include "game/d_notify.h"

// The display-mode change is not applied yet.
void D_NotifyDisplayModeChange(int32_t, int32_t) {}

void D_ProcessNotifications() {}
