/*
 * Decides what happens to each object when a floor or ceiling has moved. P_SectorHeightChanged
 * sets the two file-level flags, then walks the objects by blockmap cells or by touching nodes,
 * and ChangeMobj handles each one. The flags carry the crush request down and the "does not fit"
 * answer back up, because the blockmap callback takes only the object.
 */
#include "world/p_heightchange.h"

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_blockiter.h"
#include "world/p_sectornodes.h"
#include "world/p_ticker.h"

namespace {

bool crushing = false;
bool nofit = false;

bool Bleeds(const mobj_t* mo) {
  if (mo->flags & MF_NOBLOOD) return false;
  if (mo->flags_ex & MF_EX_INVULNERABLE) return false;
  if (mo->player && ((mo->player->cheats & CF_GODMODE) || mo->player->powers[pw_invulnerability])) return false;
  return true;
}

int32_t BloodType(const mobj_t* mo) {
  if (mo->flags2_ex & MF2_EX_BLUEBLOOD) return MT_BLUEBLOOD;
  if (mo->flags2_ex & MF2_EX_GREENBLOOD) return MT_GREENBLOOD;
  return MT_BLOOD;
}

fixed_t Spray() {
  // Two statements fix which draw is subtracted from which; C++ leaves the operand order of a
  // single expression open.
  const int32_t a = P_Random();
  const int32_t b = P_Random();
  return (a - b) * 4096;
}

// Returns true on every path, so one object that does not fit never ends the cell walk early.
bool ChangeMobj(mobj_t* mo) {
  if (P_FitMobjHeight(mo) || (mo->flags3_ex & MF3_EX_NOCRASH)) return true;
  if (mo->health <= 0) {
    P_SetMobjState(mo, S_GIBS);
    mo->flags &= ~MF_SOLID;
    mo->height = 0;
    mo->radius = 0;
    return true;
  }
  if (mo->flags & MF_DROPPED) {
    A_RemoveSelf(mo, nullptr, nullptr);
    return true;
  }
  if (!(mo->flags & MF_SHOOTABLE)) return true;
  // Set even when nothing is being crushed, so the caller learns that a live object is in the way.
  nofit = true;
  // Damage falls only on level times divisible by 4, such as 0, 4 and 8.
  if (crushing && !(leveltime & 3)) {
    P_DamageMobj(mo, nullptr, nullptr, CRUSHDAMAGE);
    if (Bleeds(mo)) {
      mobj_t* blood = P_SpawnMobj(mo->x, mo->y, M_Low32(int64_t{mo->z} + mo->height / 2), nullptr, BloodType(mo));
      // Both sprays are drawn before the null test, so a failed spawn uses up as many random
      // numbers as a good one.
      const fixed_t momx = Spray();
      const fixed_t momy = Spray();
      if (blood) {
        blood->momx = momx;
        blood->momy = momy;
      }
    }
  }
  return true;
}

void ChangeByCells(const sector_t* sector) {
  // The box is a rectangle of cells, so objects near the sector but outside it are checked too.
  for (int32_t row = sector->blockbox[1]; row <= sector->blockbox[0]; row++)
    for (int32_t column = sector->blockbox[2]; column <= sector->blockbox[3]; column++)
      P_IterateBlockThings(column, row, ChangeMobj);
}

// The nodes change as objects are crushed or removed: the walk starts again
// from the head after every check.
void ChangeByNodes(sector_t* sector) {
  for (sectornode_t* n = sector->touchingnodes; n; n = n->sectornext) n->visited = 0;
  for (;;) {
    sectornode_t* n = sector->touchingnodes;
    while (n && n->visited) n = n->sectornext;
    if (!n) return;
    // Marked before the check, which may take the node out of the list. Each round marks one node,
    // so the restarts come to an end.
    n->visited = 1;
    if (!(n->mobj->flags & MF_NOBLOCKMAP)) ChangeMobj(n->mobj);
  }
}

void ChangeSector(sector_t* sector) {
  if (compatibilitymode) ChangeByCells(sector);
  else ChangeByNodes(sector);
}

}  // namespace

bool P_SectorHeightChanged(sector_t* sector, bool crush) {
  crushing = crush;
  nofit = false;
  // A list of affectees replaces the sector itself, which is then checked only if it is listed.
  // nofit gathers over them all.
  if (sector->numaffectees > 0) {
    for (int32_t i = 0; i < sector->numaffectees; i++) {
      const int32_t a = sector->affectees[i];
      if (a >= 0 && a < NumSectors) ChangeSector(&Sectors[a]);
    }
  } else {
    ChangeSector(sector);
  }
  return nofit;
}
