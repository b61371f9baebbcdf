// The actions that push, turn and move an object, drop a far target, and
// reach the players near it.
#include <cmath>
#include <cstdlib>
#include <string>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actmotion.h"
#include "world/p_actparams.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"

namespace {

constexpr int32_t CVF_RELATIVE = 1;
constexpr int32_t CVF_REPLACE = 2;
// A 360th of the 32-bit circle with the fraction dropped, so 360 degrees come out 256 binary units
// short of a full turn.
constexpr double ONEDEGREE = 11930464.0;
constexpr int32_t FLOORSLIDETICS = 2;

// Adds to the momentum the object already has; a negative speed pushes against the angle.
void Thrust(mobj_t* mo, angle_t a, fixed_t speed) {
  mo->momx = M_AddWrap(mo->momx, FixedMulFloor(speed, P_AngleCosine(a)));
  mo->momy = M_AddWrap(mo->momy, FixedMulFloor(speed, P_AngleSine(a)));
}

// "CVF_RELATIVE|CVF_REPLACE", "CVF_RELATIVE CVF_REPLACE": the named bits.
int32_t VelocityFlags(std::string_view text) {
  int32_t flags = 0;
  size_t start = 0;
  // The bound lets an end position equal to the size through, which yields an empty word that
  // matches nothing, and then the loop ends. In "CVF_RELATIVE CVF_REPLACE" the first word ends at
  // 12 and the next starts at 13. Unknown words are skipped, and case matters.
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \t|", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (word == "CVF_RELATIVE") flags |= CVF_RELATIVE;
    else if (word == "CVF_REPLACE") flags |= CVF_REPLACE;
    start = end + 1;
  }
  return flags;
}

}  // namespace

angle_t P_DegreesToAngleRounded(float degrees) {
  // Rounding a NaN or a value too big for 64 bits has no defined result. Up to a million degrees
  // the product is about 1.2e13, which fits.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6f) return 0;
  // Keeping the low 32 bits wraps whole turns away and makes negative degrees turn the other way:
  // -90 becomes three quarters of a circle.
  return static_cast<angle_t>(M_Low32(std::llround(static_cast<double>(degrees) * ONEDEGREE)));
}

void A_Stop(mobj_t* mo, player_t*, pspdef_t*) { mo->momx = mo->momy = mo->momz = 0; }

void A_ThrustZ(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  mo->momz = M_AddWrap(mo->momz, P_StateParams(mo)->FixedVal(0));
}

void A_ThrustXY(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(mo);
  // The speed is entry 0 and the angle entry 1, counted in degrees from the object's facing.
  Thrust(mo, mo->angle + P_DegreesToAngleRounded(p->FloatVal(1)), p->FixedVal(0));
}

void A_Turn(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  mo->angle += P_DegreesToAngleRounded(P_StateParams(mo)->FloatVal(0));
}

void A_Turn5(mobj_t* mo, player_t*, pspdef_t*) { mo->angle += P_DegreesToAngle(5); }

void A_Turn10(mobj_t* mo, player_t*, pspdef_t*) { mo->angle += P_DegreesToAngle(10); }

void A_AdjustSideSpot(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  const fixed_t distance = P_StateParams(mo)->FixedVal(0);
  // Map links depend on position, so the object must be unlinked before x and y change and linked
  // again afterwards. The shift runs along the facing angle and makes no collision test.
  P_UnlinkMobjFromMap(mo);
  mo->x = M_AddWrap(mo->x, FixedMulFloor(distance, P_AngleCosine(mo->angle)));
  mo->y = M_AddWrap(mo->y, FixedMulFloor(distance, P_AngleSine(mo->angle)));
  P_LinkMobjToMap(mo);
}

void A_Recoil(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  // Half a turn is added to the facing, so a positive entry pushes backwards; the sum wraps as
  // angles do.
  Thrust(mo, mo->angle + ANG180, P_StateParams(mo)->FixedVal(0));
}

void A_ScaleVelocity(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  // Fixed point: FRACUNIT keeps the velocity, half of it halves all three axes.
  const fixed_t factor = P_StateParams(mo)->FixedVal(0);
  mo->momx = FixedMul(mo->momx, factor);
  mo->momy = FixedMul(mo->momy, factor);
  mo->momz = FixedMul(mo->momz, factor);
}

void A_ChangeVelocity(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(mo);
  fixed_t x = p->FixedVal(0), y = p->FixedVal(1);
  const fixed_t z = p->FixedVal(2);
  const int32_t flags = p->Count() > 3 ? P_ResolveEntry(p, 3, VelocityFlags) : 0;
  // Rotates the x and y entries by the facing, so x means forward and y left. Facing 90 degrees,
  // (10, 0) becomes about (0, 10). Height is not affected.
  if (flags & CVF_RELATIVE) {
    const fixed_t c = P_AngleCosine(mo->angle), s = P_AngleSine(mo->angle);
    // Held apart until y is computed, because y still needs the unrotated x.
    const fixed_t rx = M_Low32(int64_t{FixedMulFloor(x, c)} - FixedMulFloor(y, s));
    y = M_AddWrap(FixedMulFloor(x, s), FixedMulFloor(y, c));
    x = rx;
  }
  if (flags & CVF_REPLACE) {
    mo->momx = x;
    mo->momy = y;
    mo->momz = z;
    return;
  }
  mo->momx = M_AddWrap(mo->momx, x);
  mo->momy = M_AddWrap(mo->momy, y);
  mo->momz = M_AddWrap(mo->momz, z);
}

void A_DropFarTarget(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST) || mo->target == nullptr) return;
  TCustomParamList* p = P_StateParams(mo);
  // The optional second entry is the chance of keeping the target: a draw below it ends the
  // action. No random number is used up when the entry is missing.
  if (p->Count() > 1 && P_ExtRandom() < p->IntVal(1)) return;
  const fixed_t distance = P_AproxDistance(mo->target->x - mo->x, mo->target->y - mo->y);
  // Measured in the plane only, and a target at exactly the given distance is kept.
  if (distance > p->FixedVal(0)) P_SetMobjState(mo, mobjinfo[mo->type].SpawnState);
}

void A_PlayerFloorSlide(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  // The entry is the full width of a square centred on the object, so 64 units reach 32 to each
  // side. The extra 1 is the smallest fixed-point step.
  const int64_t reach = int64_t{P_StateParams(mo)->FixedVal(0) / 2} + 1;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const mobj_t* ship = players[i].mo;
    if (!playeringame[i] || ship == nullptr) continue;
    // The differences are taken in 64 bits, so positions at opposite ends of the map cannot
    // overflow. Height is not compared.
    if (std::llabs(int64_t{ship->x} - mo->x) > reach || std::llabs(int64_t{ship->y} - mo->y) > reach) continue;
    players[i].floorslidecount = FLOORSLIDETICS;
  }
}

void A_PlayerFaceMe(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  // Acts only when the object's target is a player; other targets are ignored.
  if (mo->target && mo->target->player) P_PlayerFaceMobj(mo->target->player, mo, P_StateParams(mo)->IntVal(0));
}
