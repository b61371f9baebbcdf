/*
 * Files map objects in the map and takes them out again. An object can sit in its sector's doubly
 * linked list, own a chain of touching-sector nodes, and hold a slot in a blockmap cell's array.
 * Unlinking picks these by the same flags as linking, so MF_NOSECTOR and MF_NOBLOCKMAP must not
 * change while an object is linked. SharedSectorNodes carries the node chain from an unlink to the
 * link that follows.
 */
#include "world/p_maplink.h"

#include "Base/z_zone.h"
#include "world/p_blockmap.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_sectornodes.h"
#include "world/r_geometry.h"

namespace {

constexpr int32_t CELL_GROWTH = 8;

void UnlinkFromSector(mobj_t* mo) {
  if (mo->sectornext) mo->sectornext->sectorprev = mo->sectorprev;
  // Without a predecessor the object is either the head or not in the list, so the head is
  // replaced only if it really is this object.
  if (mo->sectorprev) mo->sectorprev->sectornext = mo->sectornext;
  else if (mo->subsector && mo->subsector->Sector->thinglist == mo) mo->subsector->Sector->thinglist = mo->sectornext;
  mo->sectornext = nullptr;
  mo->sectorprev = nullptr;
  // Nodes a previous unlink left unclaimed would stay in their sectors' lists
  // pointing at an object that moved on.
  P_FreeSharedSectorNodes();
  SharedSectorNodes = mo->touchingsectors;
  mo->touchingsectors = nullptr;
}

// Fills the gap with the cell's last object, so removal needs no search but does not keep the
// order. Removing slot 0 of A, B, C leaves C, B, and C's blockslot becomes 0.
void UnlinkFromCell(mobj_t* mo) {
  if (mo->blockcell >= 0 && mo->blockcell < BlockMapCells && BlockThings) {
    blockthings_t& cell = BlockThings[mo->blockcell];
    const int32_t slot = mo->blockslot;
    if (slot >= 0 && slot < cell.count && cell.items[slot] == mo) {
      cell.count--;
      if (cell.count > 0) {
        auto* last = static_cast<mobj_t*>(cell.items[cell.count]);
        cell.items[slot] = last;
        last->blockslot = slot;
        cell.items[cell.count] = nullptr;
      } else {
        // Capacity must drop to 0 with the array, or the next LinkToCell would see room and write
        // through a null pointer.
        Z_Free(cell.items);
        cell.items = nullptr;
        cell.capacity = 0;
      }
    }
  }
  mo->blockcell = -1;
  mo->blockslot = -1;
}

void LinkToSector(mobj_t* mo) {
  sector_t* sector = mo->subsector->Sector;
  auto* head = static_cast<mobj_t*>(sector->thinglist);
  mo->sectorprev = nullptr;
  mo->sectornext = head;
  if (head) head->sectorprev = mo;
  sector->thinglist = mo;
  P_CreateSectorNodeList(mo, mo->x, mo->y);
  // The object takes over the chain and the shared pointer is cleared; otherwise the next unlink
  // would free nodes still in use here.
  mo->touchingsectors = SharedSectorNodes;
  SharedSectorNodes = nullptr;
}

void LinkToCell(mobj_t* mo) {
  mo->blockcell = -1;
  mo->blockslot = -1;
  if (!BlockThings) return;
  // Subtracted in 64 bits, so a position far from the origin cannot wrap round into a valid cell.
  const int32_t column = P_BlockMapX64(int64_t{mo->x} - BlockMapOrgX);
  const int32_t row = P_BlockMapY64(int64_t{mo->y} - BlockMapOrgY);
  if (column < 0 || row < 0 || column >= BlockMapWidth || row >= BlockMapHeight) return;
  const int32_t number = column + row * BlockMapWidth;
  blockthings_t& cell = BlockThings[number];
  if (cell.count == cell.capacity) {
    const int32_t capacity = cell.count + CELL_GROWTH;
    cell.items = static_cast<void**>(
        Z_Realloc(cell.items, capacity * static_cast<int32_t>(sizeof(void*)), ZONE_LEVEL, nullptr));
    cell.capacity = capacity;
  }
  cell.items[cell.count] = mo;
  mo->blockcell = number;
  mo->blockslot = cell.count;
  cell.count++;
}

}  // namespace

void P_UnlinkMobjFromMap(mobj_t* mo) {
  if (!(mo->flags & MF_NOSECTOR)) UnlinkFromSector(mo);
  if (!(mo->flags & MF_NOBLOCKMAP)) UnlinkFromCell(mo);
}

void P_LinkMobjToMap(mobj_t* mo) {
  mo->subsector = R_PointInSubSector(mo->x, mo->y);
  if (!mo->subsector) {  // no level loaded
    mo->blockcell = -1;
    mo->blockslot = -1;
    return;
  }
  if (!(mo->flags & MF_NOSECTOR)) LinkToSector(mo);
  if (!(mo->flags & MF_NOBLOCKMAP)) LinkToCell(mo);
}
