/*
 * Turns lines of special 223 into friction for the sectors tagged like them. P_SpawnFriction
 * derives a friction and a move factor from the line's length and leaves one thinker per tagged
 * sector. T_Friction then writes both values, as a pair, to the players touching that sector at
 * floor level.
 */
#include <algorithm>

#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_movers.h"
#include "world/p_playermove.h"
#include "world/p_scroll.h"
#include "world/p_sectornodes.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

namespace {

constexpr int32_t FRICTION_LINE = 223;
constexpr fixed_t FRICTION_BASE = 0xD000;
constexpr fixed_t FRICTION_PER_UNIT = 0x1EB8;  // >> 7
constexpr fixed_t MUD_FLOOR = 0xDB34;
constexpr fixed_t ICE_CEILING = 0x10092;

}  // namespace

// A 100-unit line gives 786400 >> 7 = 6143 above the base, so 59391; a longer line is more
// slippery.
fixed_t P_FrictionOfLength(int32_t length) { return ((FRICTION_PER_UNIT * length) >> 7) + FRICTION_BASE; }

int32_t P_MoveFactorOfFriction(fixed_t friction) {
  const int32_t factor =
      friction <= ORIG_FRICTION ? ((friction - MUD_FLOOR) * 10) / 128 : ((ICE_CEILING - friction) * 112) / 344;
  // Very short or very long lines would give a factor that turns the thrust backward.
  return std::max(factor, 1);
}

void T_Friction(thinker_t* thinker) {
  const auto* f = reinterpret_cast<const friction_t*>(thinker);
  sector_t* sector = &Sectors[f->affectee];
  // Clearing the sector's bit turns the effect off while the thinker lives on.
  if (!(sector->Special & SECTOR_FRICTION)) return;
  for (sectornode_t* node = sector->touchingnodes; node; node = node->sectornext) {
    mobj_t* mo = node->mobj;
    if (!mo->player || (mo->flags & (MF_NOCLIP | MF_NOGRAVITY)) || mo->z > sector->FloorHeight) continue;
    // ORIG_FRICTION counts as not set yet. Of several touched sectors the lowest friction wins,
    // whatever order the nodes come in.
    if (mo->friction != ORIG_FRICTION && f->friction >= mo->friction) continue;
    mo->friction = f->friction;
    mo->movefactor = f->movefactor;
  }
}

void P_SpawnFriction() {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t* line = &Lines[i];
    if (line->Special != FRICTION_LINE) continue;
    const fixed_t friction = P_FrictionOfLength(P_AproxDistance(line->dx, line->dy) >> FRACBITS);
    const int32_t movefactor = P_MoveFactorOfFriction(friction);
    for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
      auto* f = P_NewSpecialThinker<friction_t>(T_Friction);
      f->friction = friction;
      f->movefactor = movefactor;
      f->affectee = s;
    }
  }
}

namespace {

void DumpFriction(const thinker_t* thinker, TWorldDump& dump) {
  const auto* f = reinterpret_cast<const friction_t*>(thinker);
  dump.Put32("friction", f->friction);
  dump.Put32("movefactor", f->movefactor);
  dump.Put32("sector", f->affectee);
}

const bool frictiondumper = (P_AddThinkerDumper(T_Friction, DumpFriction), true);

}  // namespace
