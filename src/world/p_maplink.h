// Filing a map object in the map: its sector's thing list, its touching-
// sector nodes and its blockmap cell. Every position change unlinks, moves
// and links again.
#pragma once

struct mobj_t;

// Out of the sector list (unless MF_NOSECTOR; its nodes go to
// SharedSectorNodes) and out of its cell (unless MF_NOBLOCKMAP).
void P_UnlinkMobjFromMap(mobj_t* mo);
// Sets the subsector at (x, y); files the object at the head of the
// sector's list with its touching nodes (unless MF_NOSECTOR) and at the end
// of its cell (unless MF_NOBLOCKMAP). Outside the blockmap the cell and slot
// are -1.
void P_LinkMobjToMap(mobj_t* mo);
