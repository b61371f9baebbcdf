/*
 * Makes scrolling thinkers from line specials at level start and later moves walls, planes and
 * objects with them. P_SpawnScrollers passes each line to SpawnScroller, which takes a speed from
 * the line and calls AddScroller for each side or sector affected. When a thinker runs, T_Scroll
 * scales that speed by the height change of the control sector, if there is one, adds it to the
 * stored speed if the scroller is accelerative, and then shifts texture offsets or has Carry push
 * the objects touching the sector.
 */
#include "world/p_scroll.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_movers.h"
#include "world/p_sectornodes.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

namespace {

// A control line of 32 units scrolls one unit a tic.
constexpr int32_t SCROLL_DIVISOR = 32;

scroll_t* AddScroller(scrolltype_e type, fixed_t dx, fixed_t dy, int32_t control, int32_t affectee, bool accel) {
  auto* s = P_NewSpecialThinker<scroll_t>(T_Scroll);
  s->type = type;
  s->dx = dx;
  s->dy = dy;
  s->accel = accel;
  s->affectee = affectee;
  s->control = control;
  // Floor and ceiling are summed, so a move of either drives the scroller. Without this start
  // value the first run would take the whole height as a change.
  if (control >= 0) s->last_height = Sectors[control].FloorHeight + Sectors[control].CeilingHeight;
  return s;
}

template <class F>
void ForTaggedSectors(const line_t* line, F&& f) {
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) f(s);
}

// The speed along another line of the tag: the part of (dx, dy) along it and
// across it, each divided by its length over its longer axis.
void AddWallScrollers(const line_t* line, fixed_t dx, fixed_t dy, int32_t control, bool accel) {
  for (int32_t i = P_FindLineFromLineTag(line, -1); i >= 0; i = P_FindLineFromLineTag(line, i)) {
    const line_t* other = &Lines[i];
    // The control line carries the tag too, and must not scroll itself.
    if (other == line || other->sidenum[0] < 0) continue;
    const fixed_t ldx = other->dx, ldy = other->dy;
    fixed_t x = std::abs(ldx), y = std::abs(ldy);
    if (y > x) std::swap(x, y);
    const angle_t slope = SlopeAngleTable[SlopeDivide(y, x)] + ANG90;
    // The sine a quarter turn on is the cosine, so d is the line's length: for extents of 3 and 4,
    // x is 4, the cosine 0.8 and d 5.
    const fixed_t d = FixedDivChecked(x, FineSineTable[slope >> ANGLETOFINESHIFT]);
    const fixed_t sx = -FixedDivChecked(FixedMulFloor(dy, ldy) + FixedMulFloor(dx, ldx), d);
    const fixed_t sy = -FixedDivChecked(FixedMulFloor(dx, ldy) - FixedMulFloor(dy, ldx), d);
    AddScroller(sc_side, sx, sy, control, other->sidenum[0], accel);
  }
}

void SpawnScroller(const line_t& line) {
  int32_t special = line.Special;
  int32_t control = -1;
  bool accel = false;
  const int32_t front = line.FrontSector ? static_cast<int32_t>(line.FrontSector - Sectors) : -1;
  // Specials 245 to 249 follow a control sector and 214 to 218 also gather speed; both fold onto
  // 250 to 254, so 246 and 215 become 251.
  if (special >= 245 && special <= 249) {
    special += 5;
    control = front;
  } else if (special >= 214 && special <= 218) {
    special += 36;
    control = front;
    accel = true;
  }
  const fixed_t dx = line.dx / SCROLL_DIVISOR, dy = line.dy / SCROLL_DIVISOR;
  switch (special) {
    case 250:
      ForTaggedSectors(&line, [&](int32_t s) { AddScroller(sc_ceiling, -dx, dy, control, s, accel); });
      break;
    case 251:
    case 252:
    case 253:
      ForTaggedSectors(&line, [&](int32_t s) {
        if (special != 252) AddScroller(sc_floor, -dx, dy, control, s, accel);
        if (special != 251)
          AddScroller(sc_carry, FixedMulFloor(dx, CARRYFACTOR), FixedMulFloor(dy, CARRYFACTOR), control, s, accel);
      });
      break;
    case 254:
      AddWallScrollers(&line, dx, dy, control, accel);
      break;
    case 255:
      if (line.sidenum[0] >= 0) {
        const side_t& side = Sides[line.sidenum[0]];
        AddScroller(sc_side, -side.TextureOffset, side.RowOffset, -1, line.sidenum[0], false);
      }
      break;
    default:
      break;
  }
}

void Carry(sector_t* sector, fixed_t dx, fixed_t dy) {
  const sector_t* water = sector->heightsec >= 0 ? &Sectors[sector->heightsec] : nullptr;
  // With no water above the floor this is the lowest value, so objects off the floor are passed
  // over; otherwise those below the surface are carried too.
  const fixed_t waterheight = water && water->FloorHeight > sector->FloorHeight ? water->FloorHeight : INT32_MIN;
  for (sectornode_t* node = sector->touchingnodes; node; node = node->sectornext) {
    mobj_t* mo = node->mobj;
    if (mo->flags & MF_NOCLIP) continue;
    const bool floating = (mo->flags & MF_NOGRAVITY) || mo->z > sector->FloorHeight;
    if (floating && mo->z >= waterheight) continue;
    mo->momx += dx;
    mo->momy += dy;
  }
}

}  // namespace

void T_Scroll(thinker_t* thinker) {
  auto* s = reinterpret_cast<scroll_t*>(thinker);
  fixed_t dx = s->dx, dy = s->dy;
  if (s->control >= 0) {
    const sector_t& control = Sectors[s->control];
    const fixed_t height = control.FloorHeight + control.CeilingHeight;
    const fixed_t delta = height - s->last_height;
    // Stored before the early return below, so each run sees only the change since the last one.
    s->last_height = height;
    dx = FixedMulFloor(dx, delta);
    dy = FixedMulFloor(dy, delta);
  }
  if (s->accel) {
    // The speed outlasts the control sector's move: with dx 2, a rise of 4 units adds 8, kept
    // until an equal fall takes it away.
    dx = s->vdx += dx;
    dy = s->vdy += dy;
  }
  if (!dx && !dy) return;
  switch (s->type) {
    case sc_side: {
      side_t& side = Sides[s->affectee];
      side.TextureOffset += dx;
      side.RowOffset += dy;
      break;
    }
    case sc_floor:
      Sectors[s->affectee].FloorXOffset += dx;
      Sectors[s->affectee].FloorYOffset += dy;
      break;
    case sc_ceiling:
      Sectors[s->affectee].CeilingXOffset += dx;
      Sectors[s->affectee].CeilingYOffset += dy;
      break;
    case sc_carry:
      Carry(&Sectors[s->affectee], dx, dy);
      break;
    default:
      break;
  }
}

void P_SpawnScrollers() {
  for (int32_t i = 0; i < NumLines; i++) SpawnScroller(Lines[i]);
}

namespace {

void DumpScroll(const thinker_t* thinker, TWorldDump& dump) {
  const auto* s = reinterpret_cast<const scroll_t*>(thinker);
  for (int32_t field : {s->dx, s->dy, s->affectee, s->control, s->last_height, s->vdx, s->vdy}) dump.Put32("field", field);
  dump.Put8("accel", s->accel);
  dump.Put8("type", s->type);
}

// Registers the dumper during static initialisation; the comma expression only gives the constant
// a value.
const bool scrolldumper = (P_AddThinkerDumper(T_Scroll, DumpScroll), true);

}  // namespace
