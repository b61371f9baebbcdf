/*
 * Keeps the nodes that tie map objects to the sectors their boxes touch, each node linked into an
 * object's list and a sector's list. P_CreateSectorNodeList takes the old list from
 * SharedSectorNodes, clears the object in each node, has AddLineSectors and P_AddSectorNode claim
 * or make nodes for the sectors now touched, and deletes the unclaimed ones. Deleted nodes go to a
 * spare list that NewNode draws on before it asks the zone for memory.
 */
#include "world/p_sectornodes.h"

#include "Base/z_zone.h"
#include "world/p_blockboxes.h"
#include "world/p_blockiter.h"
#include "world/p_checkcontext.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"

sectornode_t* SharedSectorNodes = nullptr;

namespace {

// Deleted nodes kept for reuse (linked through mobjnext): objects move every
// tic, and a tic then allocates nothing once the level has run a while. They
// are level memory: the anchor, a level block of its own, is cleared by the
// zone when the level's memory goes, and the spare list is forgotten then.
sectornode_t* SpareNodes = nullptr;
void* SpareAnchor = nullptr;

sectornode_t* NewNode() {
  if (!SpareAnchor) SpareNodes = nullptr;
  sectornode_t* node = SpareNodes;
  if (!node) return static_cast<sectornode_t*>(Z_Malloc(sizeof(sectornode_t), ZONE_LEVEL, nullptr));
  SpareNodes = node->mobjnext;
  return node;
}

void KeepNode(sectornode_t* node) {
  if (!SpareAnchor) {
    SpareNodes = nullptr;
    Z_Malloc(1, ZONE_LEVEL, &SpareAnchor);
  }
  node->mobjnext = SpareNodes;
  SpareNodes = node;
}

bool AddLineSectors(line_t* line) {
  if (CheckBox[BOXRIGHT] <= line->bbox[BOXLEFT] || CheckBox[BOXLEFT] >= line->bbox[BOXRIGHT] ||
      CheckBox[BOXTOP] <= line->bbox[BOXBOTTOM] || CheckBox[BOXBOTTOM] >= line->bbox[BOXTOP])
    return true;
  if (P_BoxOnLineSide(CheckBox, *line) != -1) return true;
  SharedSectorNodes = P_AddSectorNode(line->FrontSector, CheckMobj, SharedSectorNodes);
  if (line->BackSector && line->BackSector != line->FrontSector)
    SharedSectorNodes = P_AddSectorNode(line->BackSector, CheckMobj, SharedSectorNodes);
  return true;
}

}  // namespace

sectornode_t* P_AddSectorNode(sector_t* sector, mobj_t* mo, sectornode_t* list) {
  for (sectornode_t* node = list; node; node = node->mobjnext)
    if (node->sector == sector) {
      // Putting the object back marks an old node as still in use for the clean-up in
      // P_CreateSectorNodeList.
      node->mobj = mo;
      return list;
    }
  sectornode_t* node = NewNode();
  // A reused node still holds its old links, so each field is set here.
  node->sector = sector;
  node->mobj = mo;
  node->visited = 0;
  node->mobjprev = nullptr;
  node->mobjnext = list;
  if (list) list->mobjprev = node;
  node->sectorprev = nullptr;
  node->sectornext = sector->touchingnodes;
  if (sector->touchingnodes) sector->touchingnodes->sectorprev = node;
  sector->touchingnodes = node;
  return node;
}

sectornode_t* P_DeleteSectorNode(sectornode_t* node) {
  if (!node) return nullptr;
  sectornode_t* next = node->mobjnext;
  if (node->mobjprev) node->mobjprev->mobjnext = next;
  if (next) next->mobjprev = node->mobjprev;
  // A node without sectorprev heads the sector's list, so the head moves on instead.
  if (node->sectorprev) node->sectorprev->sectornext = node->sectornext;
  else node->sector->touchingnodes = node->sectornext;
  if (node->sectornext) node->sectornext->sectorprev = node->sectorprev;
  KeepNode(node);
  return next;
}

void P_CreateSectorNodeList(mobj_t* mo, fixed_t x, fixed_t y) {
  // A null object marks a node as unclaimed. If the old list holds A and B and the box now touches
  // B and C, B is claimed, C is added in front and A is deleted. Until the last loop is done the
  // sector lists can hold null objects, so nothing that reads node->mobj, such as Carry in
  // p_scroll.cpp, may walk them.
  for (sectornode_t* node = SharedSectorNodes; node; node = node->mobjnext) node->mobj = nullptr;
  P_SetCheckContext(mo, x, y);
  checkstamp++;
  const blockrange_t cells = P_BlockRangeOfBox(CheckBox);
  for (int32_t column = cells.left; column <= cells.right; column++)
    for (int32_t row = cells.bottom; row <= cells.top; row++) P_IterateBlockLinesMeeting(column, row, CheckBox, AddLineSectors);
  // The box may cross no line at all, and then this is the one node.
  if (mo->subsector) SharedSectorNodes = P_AddSectorNode(mo->subsector->Sector, mo, SharedSectorNodes);

  sectornode_t* node = SharedSectorNodes;
  while (node) {
    if (node->mobj) {
      node = node->mobjnext;
      continue;
    }
    // The head moves on first, or SharedSectorNodes would point to a node on the spare list.
    if (node == SharedSectorNodes) SharedSectorNodes = node->mobjnext;
    node = P_DeleteSectorNode(node);
  }
}

void P_FreeSharedSectorNodes() {
  while (SharedSectorNodes) SharedSectorNodes = P_DeleteSectorNode(SharedSectorNodes);
}

void P_InitSectorNodes() {
  SharedSectorNodes = nullptr;
  SpareNodes = nullptr;
}
