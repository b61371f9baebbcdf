#include "world/p_switch.h"

void P_InitSwitchList() {}
