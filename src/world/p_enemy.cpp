#include "world/p_enemy.h"

#include "Base/r_angles.h"
#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_sight.h"

namespace {

constexpr fixed_t MELEEREACH = 44 * FRACUNIT;

bool OnPlayersSide(const mobj_t* mo) { return mo->player != nullptr || (mo->flags2_ex & MF2_EX_FRIEND); }

}  // namespace

bool P_AreAllies(const mobj_t* a, const mobj_t* b) {
  if (!OnPlayersSide(a) || !OnPlayersSide(b)) return false;
  return !(a->player && b->player && deathmatch);
}

bool P_CheckMeleeRange(mobj_t* actor) {
  mobj_t* target = actor->target;
  if (target == nullptr || P_AreAllies(actor, target)) return false;
  const fixed_t dist = P_AproxDistance(target->x - actor->x, target->y - actor->y);
  if (dist >= mobjinfo[target->type].Radius + MELEEREACH) return false;
  return P_CheckSight(actor, target);
}

void P_FaceTarget(mobj_t* actor) {
  mobj_t* target = actor->target;
  if (target == nullptr) return;
  actor->flags &= ~MF_AMBUSH;
  actor->angle = R_PointToAngle2(actor->x, actor->y, target->x, target->y);
  if ((target->flags & MF_SHADOW) && !(actor->flags2_ex & MF2_EX_SEEINVISIBLE)) {
    const int32_t a = P_Random();
    const int32_t b = P_Random();
    actor->angle += static_cast<angle_t>((a - b) * (1 << 21));
  }
}

void P_NoiseAlert(mobj_t*, mobj_t*) {}

void A_FaceTarget(mobj_t* actor, player_t*, pspdef_t*) { P_FaceTarget(actor); }
