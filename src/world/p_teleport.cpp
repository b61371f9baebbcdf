/*
 * Moves a thing that crosses a tagged line to a marker or to another line of the same tag. The
 * three entry points first refuse, then look for the exit, keep what they need of the old position
 * and let P_TeleportMobjTo do the move. Height, angle, momentum and view are set after a
 * successful move, since they rest on the floor of the new place.
 */
#include "world/p_teleport.h"

#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "sound/s_sound.h"
#include "world/info_enums.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/p_sectors.h"
#include "world/p_thinker.h"

namespace {

// Whole map units: multiplied by a fixed-point sine or cosine it gives a fixed-point distance, so
// it must not carry FRACUNIT.
constexpr fixed_t FOG_AHEAD = 20;
constexpr int32_t TELEPORT_FREEZE = 18;
constexpr fixed_t TELEPORT_ZOOM = 15 * FRACUNIT;
constexpr int32_t MAX_EXIT_STEPS = 11;

fixed_t FineSine(angle_t angle) { return FineSineTable[angle >> ANGLETOFINESHIFT]; }
fixed_t FineCosine(angle_t angle) { return FineCosineTable[angle >> ANGLETOFINESHIFT]; }
angle_t LineAngle(const line_t* line) { return R_PointToAngle2(0, 0, line->dx, line->dy); }

bool Refuses(int32_t side, const mobj_t* thing) { return side == 1 || (thing->flags & MF_MISSILE); }

// The first marker, in ring order, of the first tagged sector that holds one.
mobj_t* FindMarker(const line_t* line) {
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
      // The function tells map objects from other thinkers, so it is checked before P_ThinkerMobj;
      // removed objects carry the mark instead and are skipped too.
      if (t->function != P_MobjThinker) continue;
      mobj_t* mo = P_ThinkerMobj(t);
      if (mo->type == MT_TELEPORTMAN && mo->subsector && mo->subsector->Sector == &Sectors[s]) return mo;
    }
  }
  return nullptr;
}

bool IsOwnPlayer(const mobj_t* thing) { return thing->player && thing->player->mo == thing; }

void SpawnFog(fixed_t x, fixed_t y, fixed_t z) {
  if (mobj_t* fog = P_SpawnMobj(x, y, z, nullptr, MT_TFOG)) S_StartSound(fog, SOUND_TELEPT, false);
}

}  // namespace

// Rotates the vector: a quarter turn takes momentum (5, 0) to about (0, 5). Both old values are
// read first, since momx is overwritten before momy is worked out.
void P_TurnMomentum(mobj_t* thing, angle_t turn) {
  const fixed_t s = FineSine(turn), c = FineCosine(turn);
  const fixed_t x = thing->momx, y = thing->momy;
  thing->momx = FixedMulFloor(x, c) - FixedMulFloor(y, s);
  thing->momy = FixedMulFloor(y, c) + FixedMulFloor(x, s);
}

void P_RefitTeleportedView(mobj_t* thing) {
  if (!IsOwnPlayer(thing)) return;
  player_t* player = thing->player;
  // The running view-height change is set to 0 during the recalculation and then put back, so it
  // is not lost.
  const fixed_t delta = player->deltaviewheight;
  player->deltaviewheight = 0;
  P_CalcViewHeight(player);
  player->deltaviewheight = delta;
}

bool P_TeleportToMarker(line_t* line, int32_t side, mobj_t* thing) {
  if (Refuses(side, thing) || (thing->flags2_ex & MF2_EX_NOTELEPORT)) return false;
  const mobj_t* marker = FindMarker(line);
  if (!marker) return false;
  const fixed_t oldx = thing->x, oldy = thing->y, oldz = thing->z, oldfloor = thing->floorz;
  if (!P_TeleportMobjTo(thing, marker->x, marker->y)) return false;
  if (P_MobjAbove3dFloorBottom(marker)) {
    thing->floorz = marker->floorz;
    thing->ceilingz = marker->ceilingz;
    // Keeps the height above the floor: z 40 over floor 32, sent to floor 128, gives 40 + 128 - 32
    // = 136.
    thing->z = oldz + thing->floorz - oldfloor;
  }
  if (thing->player) {
    thing->player->viewz = thing->z + thing->player->viewheight;
    thing->player->look = 0;
  }
  SpawnFog(oldx, oldy, oldz);
  SpawnFog(marker->x + FOG_AHEAD * FineCosine(marker->angle), marker->y + FOG_AHEAD * FineSine(marker->angle), thing->z);
  if (thing->player) {
    thing->reactiontime = TELEPORT_FREEZE;
    thing->player->teleportzoom = TELEPORT_ZOOM;
  }
  thing->angle = marker->angle;
  thing->momx = thing->momy = thing->momz = 0;
  return true;
}

bool P_SilentTeleportToMarker(line_t* line, int32_t side, mobj_t* thing) {
  if (Refuses(side, thing)) return false;
  const mobj_t* marker = FindMarker(line);
  if (!marker) return false;
  const angle_t turn = LineAngle(line) - marker->angle + ANG90;
  const fixed_t above = thing->z - thing->floorz;
  if (!P_TeleportMobjTo(thing, marker->x, marker->y)) return false;
  thing->angle += turn;
  thing->z = above + thing->floorz;
  P_TurnMomentum(thing, turn);
  P_RefitTeleportedView(thing);
  return true;
}

bool P_LineToLineTeleport(line_t* line, int32_t side, mobj_t* thing, bool reverse) {
  if (Refuses(side, thing)) return false;
  for (int32_t i = P_FindLineFromLineTag(line, -1); i >= 0; i = P_FindLineFromLineTag(line, i)) {
    line_t* exit = &Lines[i];
    // Skips the entry line itself and one-sided lines, whose null BackSector would be read below.
    if (exit == line || !exit->BackSector) continue;
    // The fraction of the line at which the thing crosses, taken on the longer axis to keep the
    // divisor away from 0. With dx 128 and the thing 32 past Vertex1, pos is 0.25: the exit point
    // lies 3/4 along the exit line, or 1/4 when reversed.
    fixed_t pos = std::abs(line->dy) < std::abs(line->dx) ? FixedDivChecked(thing->x - line->Vertex1->x, line->dx)
                                                          : FixedDivChecked(thing->y - line->Vertex1->y, line->dy);
    angle_t turn = LineAngle(exit) - LineAngle(line);
    if (reverse) pos = FRACUNIT - pos;
    else turn += ANG180;
    fixed_t x = exit->Vertex2->x - FixedMulFloor(pos, exit->dx);
    fixed_t y = exit->Vertex2->y - FixedMulFloor(pos, exit->dy);
    const bool stepdown = exit->FrontSector->FloorHeight < exit->BackSector->FloorHeight;
    const int32_t exitside = reverse || (IsOwnPlayer(thing) && stepdown) ? 1 : 0;
    // Rounding can put the point on the wrong side of the exit line, so it is moved by one raw
    // fixed-point unit at a time until it lies on exitside or the steps run out.
    for (int32_t step = 0; step < MAX_EXIT_STEPS && P_PointOnLineSide(x, y, *exit) != exitside; step++) {
      if (std::abs(exit->dy) < std::abs(exit->dx)) y += ((exit->dx < 0) != (exitside != 0)) ? 1 : -1;
      else x += ((exit->dy < 0) != (exitside != 0)) ? -1 : 1;
    }
    const fixed_t above = thing->z - thing->floorz;
    if (!P_TeleportMobjTo(thing, x, y)) return false;
    // Measured from the higher of the two floors at the exit line.
    thing->z = above + (stepdown ? exit->BackSector : exit->FrontSector)->FloorHeight;
    thing->angle += turn;
    P_TurnMomentum(thing, turn);
    P_RefitTeleportedView(thing);
    return true;
  }
  return false;
}
