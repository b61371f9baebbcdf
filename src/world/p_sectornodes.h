// Touching-sector nodes: every linked map object keeps a list of the sectors
// its box touches, and every sector a list of the objects touching it. One
// node (level memory) is in both lists.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct sector_t;

struct sectornode_t {
  sector_t* sector;
  mobj_t* mobj;
  sectornode_t* mobjprev;  // the object's list
  sectornode_t* mobjnext;
  sectornode_t* sectorprev;  // the sector's list (sector_t::touchingnodes)
  sectornode_t* sectornext;
  int32_t visited;
};

// The nodes released by the last unlink and not yet reused; the list the
// next P_CreateSectorNodeList starts from.
extern sectornode_t* SharedSectorNodes;

// A node of list with the sector gets the object; otherwise a new node goes
// to the front of list and of the sector's list. Returns the list.
sectornode_t* P_AddSectorNode(sector_t* sector, mobj_t* mo, sectornode_t* list);
// Takes the node out of both lists and keeps it for reuse; returns its next node in the
// object's list. The caller keeps the head of that list.
sectornode_t* P_DeleteSectorNode(sectornode_t* node);
// Rebuilds SharedSectorNodes for the object's box at (x, y): the sectors on
// both sides of every line the box crosses and the object's own sector. Nodes
// of the old list are reused; those not touched any more are deleted. Sets
// the check context for (x, y).
void P_CreateSectorNodeList(mobj_t* mo, fixed_t x, fixed_t y);
// Deletes every node of SharedSectorNodes (a removed object's list).
void P_FreeSharedSectorNodes();
// Forgets the shared list and the spare nodes without touching them: they
// went with the level memory (level set-up).
void P_InitSectorNodes();
