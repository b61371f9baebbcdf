// The actions that switch an object's flags, its gravity, and its own push,
// scale, bounce, patrol and floor-clip values.
#include "Base/m_fixed.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_spawneffects.h"
#include "world/p_maprecords.h"

namespace {

// The depth A_SetFloorClip stores, ten map units in fixed point.
constexpr fixed_t FLOORCLIPDEPTH = 10 * FRACUNIT;

using flagword_t = uint32_t mobj_t::*;

// The flag word is a template argument, a pointer to member, so one body serves all the flag
// words, and each instance has the parameters of an action.
template <flagword_t Word, uint32_t Bits>
void Set(mobj_t* mo, player_t*, pspdef_t*) {
  mo->*Word |= Bits;
}

// Bits may combine several flags, as in UnSetFloat, which drops MF_INFLOAT together with MF_FLOAT
// so that no float in progress outlives the ability.
template <flagword_t Word, uint32_t Bits>
void Clear(mobj_t* mo, player_t*, pspdef_t*) {
  mo->*Word &= ~Bits;
}

// The three gravity flags lie in three different words: these two masks and MF_NOGRAVITY in flags.
// A new gravity flag has to join the mask of its word, or SetGravityFlags would leave it standing.
constexpr uint32_t GRAVITYEX = MF_EX_LOWGRAVITY;
constexpr uint32_t GRAVITY2EX = MF2_EX_MEDIUMGRAVITY;

// Leaves exactly the given gravity flags of the three.
void SetGravityFlags(mobj_t* mo, uint32_t flags, uint32_t flagsex, uint32_t flags2ex) {
  // Each word is masked before the new bit goes in, so an earlier gravity mode cannot remain
  // beside the new one, and unrelated flags in the words are kept.
  mo->flags = (mo->flags & ~MF_NOGRAVITY) | flags;
  mo->flags_ex = (mo->flags_ex & ~GRAVITYEX) | flagsex;
  mo->flags2_ex = (mo->flags2_ex & ~GRAVITY2EX) | flags2ex;
}

// The single fixed entry of the state, or false when the list is not that.
bool OneFixed(mobj_t* mo, fixed_t& value) {
  // Callers pass a field of the object by reference. It is written after the check alone, so with
  // a bad list the object keeps its old value.
  if (!P_CheckStateParams(mo, 1)) return false;
  value = P_StateParams(mo)->FixedVal(0);
  return true;
}

}  // namespace

// Defines the named action as a plain function around the template. The word is given as a bare
// member name, and bits may be an expression joined with |.
#define FLAG_ACTION(name, op, word, bits) \
  void A_##name(mobj_t* mo, player_t* p, pspdef_t* s) { op<&mobj_t::word, bits>(mo, p, s); }

// Some pairs of names share one effect: SetSolid and Blocking both set MF_SOLID, UnSetSolid and
// NoBlocking both clear it.
FLAG_ACTION(SetSolid, Set, flags, MF_SOLID)
FLAG_ACTION(Blocking, Set, flags, MF_SOLID)
FLAG_ACTION(UnSetSolid, Clear, flags, MF_SOLID)
FLAG_ACTION(NoBlocking, Clear, flags, MF_SOLID)
FLAG_ACTION(SetShootable, Set, flags, MF_SHOOTABLE)
FLAG_ACTION(UnSetShootable, Clear, flags, MF_SHOOTABLE)
FLAG_ACTION(SetFloat, Set, flags, MF_FLOAT)
FLAG_ACTION(UnSetFloat, Clear, flags, MF_FLOAT | MF_INFLOAT)
FLAG_ACTION(Missile, Set, flags, MF_MISSILE)
FLAG_ACTION(NoMissile, Clear, flags, MF_MISSILE)
FLAG_ACTION(GhostOn, Set, flags, MF_SHADOW)
FLAG_ACTION(GhostOff, Clear, flags, MF_SHADOW)
FLAG_ACTION(SetInvulnerable, Set, flags_ex, MF_EX_INVULNERABLE)
FLAG_ACTION(UnSetInvulnerable, Clear, flags_ex, MF_EX_INVULNERABLE)
FLAG_ACTION(FloatBob, Set, flags_ex, MF_EX_FLOATBOB)
FLAG_ACTION(NoFloatBob, Clear, flags_ex, MF_EX_FLOATBOB)
FLAG_ACTION(HideThing, Set, flags2_ex, MF2_EX_DONTDRAW)
FLAG_ACTION(UnHideThing, Clear, flags2_ex, MF2_EX_DONTDRAW)
FLAG_ACTION(SetInteractive, Set, flags2_ex, MF2_EX_INTERACTIVE)
FLAG_ACTION(UnSetInteractive, Clear, flags2_ex, MF2_EX_INTERACTIVE)
FLAG_ACTION(SetMonsterInfight, Set, flags2_ex, MF2_EX_DONTINFIGHTMONSTERS)
FLAG_ACTION(UnSetMonsterInfight, Clear, flags2_ex, MF2_EX_DONTINFIGHTMONSTERS)
FLAG_ACTION(SetFrightened, Set, flags2_ex, MF2_EX_FRIGHTENED)
FLAG_ACTION(UnSetFrightened, Clear, flags2_ex, MF2_EX_FRIGHTENED)
FLAG_ACTION(SetNoDamage, Set, flags2_ex, MF2_EX_NODAMAGE)
FLAG_ACTION(UnSetNoDamage, Clear, flags2_ex, MF2_EX_NODAMAGE)
FLAG_ACTION(DoNotRunScripts, Set, flags2_ex, MF2_EX_DONTRUNSCRIPTS)
FLAG_ACTION(DoRunScripts, Clear, flags2_ex, MF2_EX_DONTRUNSCRIPTS)
FLAG_ACTION(UnSetFloorClip, Clear, flags2_ex, MF2_EX_FLOORCLIP)
FLAG_ACTION(SetFloorBounce, Set, flags3_ex, MF3_EX_FLOORBOUNCE)
FLAG_ACTION(UnSetFloorBounce, Clear, flags3_ex, MF3_EX_FLOORBOUNCE)
FLAG_ACTION(SetCeilingBounce, Set, flags3_ex, MF3_EX_CEILINGBOUNCE)
FLAG_ACTION(UnSetCeilingBounce, Clear, flags3_ex, MF3_EX_CEILINGBOUNCE)
FLAG_ACTION(SetWallBounce, Set, flags3_ex, MF3_EX_WALLBOUNCE)
FLAG_ACTION(UnSetWallBounce, Clear, flags3_ex, MF3_EX_WALLBOUNCE)
FLAG_ACTION(FlipSprite, Set, flags3_ex, MF3_EX_FLIPSPRITE)
FLAG_ACTION(NoFlipSprite, Clear, flags3_ex, MF3_EX_FLIPSPRITE)
FLAG_ACTION(Bobing, Set, flags3_ex, MF3_EX_BOBING)
FLAG_ACTION(NoBobing, Clear, flags3_ex, MF3_EX_BOBING)
FLAG_ACTION(CanSpawnChildren, Set, flags3_ex, MF3_EX_CANSPAWNCHILDREN)
FLAG_ACTION(NoCanSpawnChildren, Clear, flags3_ex, MF3_EX_CANSPAWNCHILDREN)
FLAG_ACTION(UnSetPatrolRange, Clear, flags3_ex, MF3_EX_LIMITPATROLRANGE)
FLAG_ACTION(DefWallBounceFactor, Clear, flags3_ex, MF3_EX_WALLBOUNCEFACTOR)

#undef FLAG_ACTION

void A_NoGravity(mobj_t* mo, player_t*, pspdef_t*) { SetGravityFlags(mo, MF_NOGRAVITY, 0, 0); }

// Zero arguments clear the other two modes, so calling A_NoGravity and then this leaves low
// gravity alone.
void A_LowGravity(mobj_t* mo, player_t*, pspdef_t*) { SetGravityFlags(mo, 0, MF_EX_LOWGRAVITY, 0); }

void A_MediumGravity(mobj_t* mo, player_t*, pspdef_t*) { SetGravityFlags(mo, 0, 0, MF2_EX_MEDIUMGRAVITY); }

// Clears all three flags, which leaves the object to its gravity field. The parameter is optional,
// so the list is read directly, without the check that A_SetGravity makes through OneFixed;
// without one the field stays as it was.
void A_Gravity(mobj_t* mo, player_t*, pspdef_t*) {
  SetGravityFlags(mo, 0, 0, 0);
  TCustomParamList* p = P_StateParams(mo);
  if (p && p->Count() > 0) mo->gravity = p->FixedVal(0);
}

void A_SetPushFactor(mobj_t* mo, player_t*, pspdef_t*) { OneFixed(mo, mo->pushfactor); }

void A_SetScale(mobj_t* mo, player_t*, pspdef_t*) { OneFixed(mo, mo->scale); }

// Changes the factor alone. An object with MF_NOGRAVITY keeps that flag; A_Gravity is the action
// that clears it too.
void A_SetGravity(mobj_t* mo, player_t*, pspdef_t*) { OneFixed(mo, mo->gravity); }

// The flag and its count are set together, so a failed check leaves the earlier limit, or none, in
// force.
void A_LimitBounceControl(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1)) return;
  mo->flags3_ex |= MF3_EX_LIMITBOUNCECONTROL;
  mo->bouncecount = P_StateParams(mo)->IntVal(0);
}

void A_WallBounceFactor(mobj_t* mo, player_t*, pspdef_t*) {
  // The flag goes up after the factor is stored, so it never announces a factor this action failed
  // to read. A_DefWallBounceFactor later drops the flag and leaves the number in the field.
  if (!OneFixed(mo, mo->wallbouncefactor)) return;
  mo->flags3_ex |= MF3_EX_WALLBOUNCEFACTOR;
}

// Without a parameter this just switches the limit on and reuses the patrolrange already in the
// object. With 512 the range is stored and the flag stays; with 0 or -64 the flag is taken back
// and the range becomes 0.
void A_SetPatrolRange(mobj_t* mo, player_t*, pspdef_t*) {
  mo->flags3_ex |= MF3_EX_LIMITPATROLRANGE;
  TCustomParamList* p = P_StateParams(mo);
  if (p == nullptr || p->Count() == 0) return;
  mo->patrolrange = p->FixedVal(0);
  if (mo->patrolrange > 0) return;
  mo->flags3_ex &= ~MF3_EX_LIMITPATROLRANGE;
  mo->patrolrange = 0;
}

void A_SetFloorClip(mobj_t* mo, player_t*, pspdef_t*) {
  mo->flags2_ex |= MF2_EX_FLOORCLIP;
  // Compares with the sector's flat floor height, and exactly: an object even slightly above it
  // counts as off the floor. A missing subsector counts the same way.
  const bool onfloor = mo->subsector && mo->z == mo->subsector->Sector->FloorHeight;
  // The flag stays set even when the depth is 0. The terrain is looked up just for objects on the
  // floor.
  mo->floorclip = onfloor && P_MobjFloorTerrain(mo) > 1 ? FLOORCLIPDEPTH : 0;
}
