#include "world/p_doors.h"

void P_SpawnDoorCloseIn30(sector_t*) {}
void P_SpawnDoorRaiseIn5Mins(sector_t*) {}
