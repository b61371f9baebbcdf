// Doors.
#pragma once

struct sector_t;

// The two door specials of sectors, at level start. Nothing yet.
void P_SpawnDoorCloseIn30(sector_t* sector);
void P_SpawnDoorRaiseIn5Mins(sector_t* sector);
