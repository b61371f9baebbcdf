/*
 * Hurts objects around a spot. DamageCells stores the attack's particulars in the shared record,
 * since the block visitor receives nothing but an object, then walks the blockmap cells its
 * widened box touches. DamageVisit reads that record for each object found, applies the sparing
 * rules and hands the remaining damage to P_DamageMobj.
 */
#include "world/p_radius.h"

#include <algorithm>
#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/m_smallmath.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_blockiter.h"
#include "world/p_interaction.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_sight.h"

namespace {

// How far beyond the range the cells are searched: an object's box may reach
// into range from a cell whose centre lies outside it.
constexpr int64_t MAXRADIUS = 64 * FRACUNIT;

struct radiusattack_t {
  mobj_t* spot;
  mobj_t* source;
  int32_t damage;
  int32_t range;
  bool playersonly;
};
// A death the attack causes may set off another one: the outer attack's
// record is put back afterwards.
radiusattack_t attack = {};

bool Spared(const mobj_t* th) {
  const mobj_t* source = attack.source;
  if (!(th->flags & MF_SHOOTABLE)) return true;
  if (th->type == MT_CYBORG || th->type == MT_SPIDER) return true;
  if (th->flags_ex & (MF_EX_BOSS | MF_EX_NORADIUSDMG)) return true;
  // An attacker with this flag spares its own kind: both types must share a root, the attacker's
  // type needs a positive KurnEdNum, and a player's object is still hurt.
  if (source && (source->flags_ex & MF_EX_DONTHURTSPECIES) && mobjinfo[source->type].KurnEdNum > 0 && !th->player &&
      Info_GetMobjRoot(th->type) == Info_GetMobjRoot(source->type))
    return true;
  return false;
}

bool DamageVisit(mobj_t* th) {
  if (attack.playersonly ? !th->player : Spared(th)) return true;
  // The differences are taken in 64 bits, because two far-apart 32-bit coordinates can differ by
  // more than 32 bits hold.
  const int64_t dx = std::llabs(int64_t{th->x} - attack.spot->x);
  const int64_t dy = std::llabs(int64_t{th->y} - attack.spot->y);
  // The longer axis counts, less the object's radius, in whole units. With dx 100, dy 60 and
  // radius 20 the distance is 80, so damage 128 becomes 48. Overlapping the spot gives 0, hence
  // full damage.
  const int64_t dist = std::max<int64_t>((std::max(dx, dy) - th->radius) >> FRACBITS, 0);
  if (dist < attack.range && P_CheckSight(th, attack.spot))
    P_DamageMobj(th, attack.spot, attack.source, static_cast<int32_t>(attack.damage - dist));
  return true;
}

void DamageCells(mobj_t* at, mobj_t* by, int32_t amount, int32_t reach, bool players) {
  const radiusattack_t outer = attack;
  attack = {at, by, amount, reach, players};
  const int64_t widen = (int64_t{reach} << FRACBITS) + MAXRADIUS;
  int32_t box[4];
  // Clamping keeps a spot near the coordinate limits from wrapping the box to the opposite side.
  box[BOXTOP] = M_Low32(std::min<int64_t>(at->y + widen, INT32_MAX));
  box[BOXBOTTOM] = M_Low32(std::max<int64_t>(at->y - widen, INT32_MIN));
  box[BOXLEFT] = M_Low32(std::max<int64_t>(at->x - widen, INT32_MIN));
  box[BOXRIGHT] = M_Low32(std::min<int64_t>(at->x + widen, INT32_MAX));
  const blockrange_t cells = P_BlockRangeOfBox(box);
  for (int32_t row = cells.bottom; row <= cells.top; row++)
    for (int32_t column = cells.left; column <= cells.right; column++) P_IterateBlockThings(column, row, DamageVisit);
  attack = outer;
}

}  // namespace

void P_DamageInRadius(mobj_t* at, mobj_t* by, int32_t amount) { DamageCells(at, by, amount, amount, false); }

void P_DamageInRadiusEx(mobj_t* at, mobj_t* by, int32_t amount, int32_t reach) {
  DamageCells(at, by, amount, reach, false);
}

void P_DamageInRadiusPlayers(mobj_t* at, mobj_t* by, int32_t amount, int32_t reach) {
  DamageCells(at, by, amount, reach, true);
}
