// The spawning actions: items at a distance or at offsets with momentum,
// children, debris, smoke, and the items dropped on death.
#include "world/p_actspawn.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t SPAWN_ABSOLUTEPOSITION = 2;
constexpr int32_t SPAWN_ABSOLUTEANGLE = 4;
constexpr int32_t SPAWN_ABSOLUTEMOMENTUM = 8;
constexpr int32_t SPAWN_TRANSFERAMBUSH = 0x100;
// A count from a definition is never trusted to be small.
constexpr int32_t MAXPIECES = 1024;

// A binary angle fills all 32 bits for a full circle; the shift keeps the high bits that index the
// fine tables.
fixed_t Cosine(angle_t a) { return FineCosineTable[a >> ANGLETOFINESHIFT]; }
fixed_t Sine(angle_t a) { return FineSineTable[a >> ANGLETOFINESHIFT]; }

// (x, y) turned by a, as the item spawner has always turned it.
void Rotate(fixed_t x, fixed_t y, angle_t a, fixed_t& outx, fixed_t& outy) {
  // The y term has the opposite sign of a plain rotation, so positive y lies to the right of the
  // facing. At angle 0 the pair (10, 4) becomes (10, -4).
  outx = M_AddWrap(FixedMul(x, Cosine(a)), FixedMul(y, Sine(a)));
  outy = M_Low32(int64_t{FixedMul(x, Sine(a))} - FixedMul(y, Cosine(a)));
}

// A type entry resolved, warned about with the action's message when unknown.
int32_t ItemType(TCustomParamList* p, int32_t index, const char* unknown) {
  const int32_t type = P_ResolveMobjType(p, index);
  // The warning does not stop the action, so callers must test for a negative type before they
  // spawn with it or index mobjinfo.
  if (type < 0) I_Warning(unknown, p->StrVal(index));
  return type;
}

void SetDropItem(mobj_t* mo, int32_t type, bool custom) {
  // The flag and not the number tells whether a drop was chosen, since the callers accept type 0
  // as a valid choice too.
  mo->customdropitem = type;
  if (custom) mo->flags2_ex |= MF2_EX_CUSTOMDROPITEM;
  else mo->flags2_ex &= ~MF2_EX_CUSTOMDROPITEM;
}

void SpawnSmoke(mobj_t* actor, fixed_t z, fixed_t rise) {
  mobj_t* mo = P_SpawnMobj(actor->x, actor->y, z, nullptr, MT_LAVASMOKE);
  // The random part stays below half a unit, as 255 * 128 is 32640 of 65536. Smoke with a rise of
  // 1 unit therefore climbs at 1 to 1.5 units per tic.
  mo->momz = P_Random() * 128 + rise;
}

}  // namespace

mobj_t* P_SpawnItemEx(mobj_t* actor) {
  if (!P_CheckStateParams(actor, -1)) return nullptr;
  TCustomParamList* p = P_StateParams(actor);
  const int32_t chance = p->IntVal(9);
  // A chance of 0 or less always spawns and draws no random number. Otherwise the item appears
  // when the draw is not above the chance. A failed draw leaves before the type is looked up, so
  // it gives no warning.
  if (chance > 0 && chance < P_ExtRandom()) return nullptr;
  const int32_t type = ItemType(p, 0, "P_SpawnItemEx(): Unknown item %s\r\n");
  if (type < 0) return nullptr;
  const int32_t flags = p->IntVal(8);
  angle_t a = static_cast<angle_t>(p->IntVal(7));
  // This must be settled before the offsets and momentum are turned, since both use it and the
  // item ends up facing this way.
  if (!(flags & SPAWN_ABSOLUTEANGLE)) a += actor->angle;

  fixed_t x = p->FixedVal(1), y = p->FixedVal(2);
  // An absolute position is still an offset from the actor; it is merely measured along the map's
  // axes instead of along the angle.
  if (!(flags & SPAWN_ABSOLUTEPOSITION)) Rotate(p->FixedVal(1), p->FixedVal(2), a, x, y);
  fixed_t momx = p->FixedVal(4), momy = p->FixedVal(5);
  if (!(flags & SPAWN_ABSOLUTEMOMENTUM)) Rotate(p->FixedVal(4), p->FixedVal(5), a, momx, momy);

  mobj_t* mo =
      P_SpawnMobj(M_AddWrap(actor->x, x), M_AddWrap(actor->y, y), M_AddWrap(actor->z, p->FixedVal(3)), nullptr, type);
  mo->momx = momx;
  mo->momy = momy;
  mo->momz = p->FixedVal(6);
  mo->angle = a;
  // The bit is copied both ways: an actor without it also clears it on an item whose type sets it.
  if (flags & SPAWN_TRANSFERAMBUSH) mo->flags = (mo->flags & ~MF_AMBUSH) | (actor->flags & MF_AMBUSH);
  return mo;
}

void A_SpawnItemEx(mobj_t* actor, player_t*, pspdef_t*) { P_SpawnItemEx(actor); }

void A_SpawnChildEx(mobj_t* actor, player_t*, pspdef_t*) {
  if (!(actor->flags3_ex & MF3_EX_CANSPAWNCHILDREN)) return;
  // The spawner gives nil for a failed chance, a bad list or an unknown type, and then there is no
  // child to link.
  if (mobj_t* mo = P_SpawnItemEx(actor)) mo->master = actor;
}

void A_SpawnItem(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, -1)) return;
  TCustomParamList* p = P_StateParams(actor);
  const int32_t type = ItemType(p, 0, "A_SpawnItem(): Unknown item %s\r\n");
  if (type < 0) return;
  // Counted from edge to edge: with radii of 20 and 16 units, a distance of 0 puts the centers 36
  // units apart, so that the two just touch along an axis.
  const fixed_t distance = M_Low32(int64_t{p->FixedVal(1)} + actor->radius + mobjinfo[type].Radius);
  const angle_t a = actor->angle + P_DegreesToAngle(p->IntVal(3));
  mobj_t* mo = P_SpawnMobj(M_AddWrap(actor->x, FixedMulFloor(distance, Cosine(a))),
                           M_AddWrap(actor->y, FixedMulFloor(distance, Sine(a))), M_AddWrap(actor->z, p->FixedVal(2)),
                           nullptr, type);
  // The item faces as the actor does, even when the angle entry placed it to the side.
  mo->angle = actor->angle;
}

void A_SpawnDebris(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  const int32_t type = P_ResolveMobjType(p, 0);
  if (type < 0) return;
  // A count of 0 or less still makes one piece.
  const int32_t count = std::clamp(p->IntVal(1), 1, MAXPIECES);
  // Factors scale the momentum below; 0 or a negative value means the normal 1.0.
  const fixed_t hfactor = p->FixedVal(2) > 0 ? p->FixedVal(2) : FRACUNIT;
  const fixed_t vfactor = p->FixedVal(3) > 0 ? p->FixedVal(3) : FRACUNIT;
  for (int32_t i = 0; i < count; i++) {
    // Each draw has its own statement because C++ does not fix the order of calls within one
    // expression, and another order would give other pieces from the same random sequence.
    const int32_t dz = P_ExtRandom();
    const int32_t dy = P_ExtRandom();
    const int32_t dx = P_ExtRandom();
    // Spreads the pieces over the actor's height: a draw of 128 at 56 units of height starts one
    // 28 units up.
    const fixed_t z = actor->z + static_cast<fixed_t>(int64_t{dz} * actor->height / 256);
    // Below 128 the difference wraps to about 16 units; never to the negative side.
    const fixed_t y = actor->y + static_cast<fixed_t>(static_cast<uint32_t>(dy - 128) >> 12);
    const fixed_t x = actor->x + static_cast<fixed_t>(static_cast<uint32_t>(dx - 128) >> 12);
    mobj_t* mo = P_SpawnMobj(x, y, z, nullptr, type);
    // 5 to 12 whole units per tic upward before the factor.
    mo->momz = FixedMul(vfactor, ((P_ExtRandom() & 7) + 5) * FRACUNIT);
    const int32_t x1 = P_ExtRandom();
    const int32_t x2 = P_ExtRandom();
    // The difference of two draws favors small values and reaches at most 255 either way, which
    // times 1024 is just under 4 units.
    mo->momx = FixedMul(hfactor, (x1 - x2) * 1024);
    const int32_t y1 = P_ExtRandom();
    const int32_t y2 = P_ExtRandom();
    mo->momy = FixedMul(hfactor, (y1 - y2) * 1024);
  }
}

void A_SpawnSmokeUp(mobj_t* actor, player_t*, pspdef_t*) { SpawnSmoke(actor, ONFLOORZ, FRACUNIT); }

void A_SpawnSmokeDown(mobj_t* actor, player_t*, pspdef_t*) { SpawnSmoke(actor, ONCEILINGZ, -2 * FRACUNIT); }

void A_SpawnSmokeHorz(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1)) return;
  const fixed_t rise = M_Low32(int64_t{P_StateParams(actor)->IntVal(0)} * FRACUNIT);
  mobj_t* mo = P_SpawnMobj(actor->x, actor->y, M_AddWrap(actor->z, rise), nullptr, MT_LAVASMOKE);
  // The remainder is 0 to 2, so the smoke leaves at 5, 4 or 3 units per tic.
  const fixed_t speed = (5 - P_ExtRandom() % 3) * FRACUNIT;
  mo->momx = FixedMulFloor(speed, Cosine(actor->angle));
  mo->momy = FixedMulFloor(speed, Sine(actor->angle));
}

void A_SetDropItem(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1)) return;
  const int32_t type = ItemType(P_StateParams(actor), 0, "A_SetDropItem(): Unknown item %s\r\n");
  if (type >= 0) SetDropItem(actor, type, true);
}

void A_SetDefaultDropItem(mobj_t* actor, player_t*, pspdef_t*) { SetDropItem(actor, 0, false); }

void A_TargetDropItem(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1) || actor->target == nullptr) return;
  const int32_t type = ItemType(P_StateParams(actor), 0, "A_TargetDropItem(): Unknown item %s\r\n");
  if (type >= 0) SetDropItem(actor->target, type, true);
}

void A_DefaultTargetDropItem(mobj_t* actor, player_t*, pspdef_t*) {
  // Needs no list, as clearing the flag is what restores the default; the 0 is only a filler.
  if (actor->target) SetDropItem(actor->target, 0, false);
}
