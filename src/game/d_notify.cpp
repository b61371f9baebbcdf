#include "game/d_notify.h"

// Nothing can be requested yet.
void D_ProcessNotifications() {}
