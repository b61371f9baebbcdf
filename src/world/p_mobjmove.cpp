/*
 * Decides whether an object can be at a place and moves it there. P_CheckMobjPosition starts the
 * shared Check values from the sector at the point, then nearby things and after them nearby lines
 * may refuse the place or narrow its floor and ceiling. P_TryMoveMobj judges height, step and drop
 * from those values, relinks the object and last sets off the lines it crossed. Teleporting,
 * refitting a height and the search for a standing place use the same values, so a caller must
 * read them before another check begins.
 */
#include "world/p_mobjmove.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_enums.h"
#include "world/info_lookup.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_blockboxes.h"
#include "world/p_blockiter.h"
#include "world/p_checkcontext.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_mobjvalues.h"
#include "world/p_player.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"
#include "world/r_interpolation.h"
#include "world/tz_walls.h"
#include "world/p_zmove.h"

line_t* CheckTouchedLine = nullptr;
fixed_t CheckFloorZ = 0;
fixed_t CheckCeilingZ = 0;
fixed_t CheckDropoffZ = 0;
int16_t CheckFloorPicture = 0;
// True once the object's height fits between the checked floor and ceiling, even if the move then
// fails because of its z.
bool CheckFloatOk = false;
// Tells a missile stopped by P_PointInOpenSpace between start and destination from one refused by
// a thing or a line.
bool CheckSubStepBlocked = false;
line_t* CheckCeilingLine = nullptr;
line_t* CheckBlockingLine = nullptr;
line_t* CheckForceFieldLine = nullptr;
line_t* CheckLastSolidLine = nullptr;
line_t** CheckSpecialLines = nullptr;
int32_t CheckSpecialLineCount = 0;

// May stay null; crossings then run no script.
void (*PS_EventCrossLine)(mobj_t* mo, int32_t linenum, int32_t oldside) = nullptr;

namespace {

constexpr int16_t ML_BLOCKING = 0x0001;
constexpr int16_t ML_BLOCKMONSTERS = 0x0002;
constexpr int16_t SECTOR_FORCEFIELD = 0x0400;
constexpr fixed_t CHECK_MARGIN = 64 * FRACUNIT;
constexpr fixed_t PASS_MOMENTUM = 30 * FRACUNIT;
constexpr fixed_t CEILING_ROOM = 4 * FRACUNIT;  // a player's head and eye keep it under a ceiling
constexpr int32_t TELEFRAG_DAMAGE = 10000;
constexpr int32_t TELEFRAG_MAP = 30;  // anything teleporting here kills what it lands on

// The special-line list keeps its storage for the whole run: 64 entries at
// first, 8 more whenever it fills.
std::vector<line_t*> SpecialLineStore;

void AddSpecialLine(line_t* line) {
  if (SpecialLineStore.capacity() == 0) SpecialLineStore.reserve(64);
  if (SpecialLineStore.size() == SpecialLineStore.capacity()) SpecialLineStore.reserve(SpecialLineStore.size() + 8);
  SpecialLineStore.push_back(line);
  // Growing the vector can move its storage, so the public pointer is set again after every push.
  CheckSpecialLines = SpecialLineStore.data();
  CheckSpecialLineCount = static_cast<int32_t>(SpecialLineStore.size());
}

void ClearSpecialLines() {
  SpecialLineStore.clear();
  CheckSpecialLines = SpecialLineStore.data();
  CheckSpecialLineCount = 0;
}

// An object's vertical span clamped into its own floor and ceiling.
struct span_t {
  int64_t lo;
  int64_t hi;
};

span_t VerticalSpan(const mobj_t* mo, bool onmobj) {
  int64_t d = mo->height >> 1;
  // Normally the span is centred on z; with MF2_EX_ONMOBJ on either object it runs up from z, or
  // down from z for a hanging object. Height 56 at z 0 on floor 0 gives -28 to 28, cut to 0 to 28,
  // against 0 to 56 in the other case.
  if (onmobj) d = (mo->flags & MF_SPAWNCEILING) ? mo->height : 0;
  span_t s{int64_t{mo->z} - d, int64_t{mo->z} - d + mo->height};
  // An object reaching through its ceiling is shifted down with its height kept, but not below its
  // floor.
  if (s.hi > mo->ceilingz) {
    s.hi = mo->ceilingz;
    s.lo = std::max<int64_t>(int64_t{mo->ceilingz} - mo->height, mo->floorz);
  }
  if (s.lo < mo->floorz) s.lo = mo->floorz;
  if (onmobj) {
    // A unit off each end keeps stacked objects from meeting: 0 to 56 becomes 1 to 55, and one
    // standing on it starts at 57.
    s.lo += FRACUNIT;
    s.hi -= FRACUNIT;
  }
  return s;
}

bool OverlapVertically(const mobj_t* a, const mobj_t* b) {
  const bool onmobj = ((a->flags2_ex | b->flags2_ex) & MF2_EX_ONMOBJ) != 0;
  const span_t sa = VerticalSpan(a, onmobj);
  const span_t sb = VerticalSpan(b, onmobj);
  auto within = [](int64_t v, const span_t& s) { return v >= s.lo && v <= s.hi; };
  // Testing the ends of both spans also catches one span lying wholly inside the other.
  return within(sa.lo, sb) || within(sa.hi, sb) || within(sb.lo, sa) || within(sb.hi, sa);
}

bool CompletelyAboveOrBelow(const mobj_t* a, const mobj_t* b) {
  // Touching counts as clear: z 56 over an object of height 56 at z 0 is above it. The sums are
  // 64-bit so that extreme heights cannot overflow.
  return int64_t{a->z} >= int64_t{b->z} + b->height || int64_t{b->z} >= int64_t{a->z} + a->height;
}

bool IsFlyingSkullKind(int32_t type) { return type == MT_HEAD || type == MT_SKULL || type == MT_PAIN; }

bool WithinRadiusSum(const mobj_t* mo, const mobj_t* other, fixed_t x, fixed_t y) {
  // Objects are squares here, not circles, and edges that just touch do not meet: radii 20 and 16
  // meet below 36 units on both axes. The place under test is x and y, not the mover's own
  // position.
  const int64_t reach = int64_t{other->radius} + mo->radius;
  return std::llabs(int64_t{other->x} - x) < reach && std::llabs(int64_t{other->y} - y) < reach;
}

bool SameSpecies(const mobj_t* a, const mobj_t* b) {
  return a->type == b->type || Info_GetMobjRoot(a->type) == Info_GetMobjRoot(b->type);
}

// The victim is hurt by touching: a damage-when-touched object, or anything a
// player touches, whose type has a touch damage.
bool HurtByTouch(const mobj_t* victim, const mobj_t* toucher) {
  return (victim->flags & MF_SHOOTABLE) && victim->health > 0 &&
         ((victim->flags3_ex & MF3_EX_DAMAGEWHENTOUCHED) || toucher->player) &&
         mobjinfo[victim->type].TouchDamage > 0;
}

// One to eight times the base damage, so a base of 3 gives 3 to 24. Each call draws from P_Random,
// so an added or dropped call shifts the later draws.
int32_t ContactDamage(const mobj_t* mo) { return MObj_GetDamage(mo) * (P_Random() % 8 + 1); }

// The contact of a non-missile: pushing, touch damage and pickups. False
// stops the check: the other is solid, or the mover was removed meanwhile.
bool TouchThing(mobj_t* mo, mobj_t* other) {
  if ((other->flags2_ex & MF2_EX_PUSHABLE) && !(mo->flags2_ex & MF2_EX_CANNOTPUSH)) {
    // Without a positive push factor the other object gains a quarter of the mover's momentum.
    if (other->pushfactor > 0) {
      other->momx += FixedMulFloor(mo->momx, other->pushfactor);
      other->momy += FixedMulFloor(mo->momy, other->pushfactor);
    } else {
      other->momx += mo->momx / 4;
      other->momy += mo->momy / 4;
    }
  }
  if (HurtByTouch(other, mo)) P_DamageMobj(other, mo, mo->target, mobjinfo[other->type].TouchDamage);
  // Damage can remove the mover, so this is asked again after each step that may do so, before the
  // mover is used further.
  if (P_MobjRemoved(mo)) return false;
  if (HurtByTouch(mo, other)) P_DamageMobj(mo, other, other->target, mobjinfo[mo->type].TouchDamage);
  if (P_MobjRemoved(mo)) return false;
  if ((other->flags & MF_SPECIAL) && (CheckFlags & MF_PICKUP) && mo->health > 0 &&
      !(other->flags3_ex & MF3_EX_INACTIVE)) {
    P_TouchSpecialThing(other, mo);
    if (P_MobjRemoved(mo)) return false;
  }
  return !(other->flags & MF_SOLID);
}

// True lets the walk go on to the next object, false refuses the place. Pairs that cannot meet or
// are exempt leave first; a charging object, an ordinary mover and a missile then each have their
// own outcome.
bool P_CheckThingContact(mobj_t* other) {
  mobj_t* mo = CheckMobj;
  if (!(other->flags & (MF_SOLID | MF_SHOOTABLE | MF_SPECIAL)) || other == mo) return true;
  // The passes up to the contact have no effects: the cheapest goes first,
  // and most objects of the cells around are out of reach.
  if (!WithinRadiusSum(mo, other, CheckX, CheckY)) return true;
  if (!OverlapVertically(mo, other)) return true;
  if ((other->flags2_ex & MF2_EX_DONTBLOCKPLAYER) && mo->player) return true;
  if ((mo->flags2_ex & MF2_EX_DONTBLOCKPLAYER) && other->player) return true;
  if ((mo->flags3_ex & MF3_EX_DONTBLOCKSPECIES) && (other->flags3_ex & MF3_EX_DONTBLOCKSPECIES) &&
      SameSpecies(mo, other))
    return true;
  // With a player involved, an object on another floor level does not block when it is wholly
  // above or below. On the same level that takes MF2_EX_PASSMOBJ, tested next.
  if ((mo->player || other->player) && other->floorz != CheckFloorZ && CompletelyAboveOrBelow(mo, other)) return true;
  if (mo->flags2_ex & MF2_EX_PASSMOBJ) {
    // These kinds block each other even when one is wholly above the other, so this must come
    // before the height test.
    if (IsFlyingSkullKind(mo->type) && IsFlyingSkullKind(other->type)) return false;
    if (CompletelyAboveOrBelow(mo, other) && !(other->flags & MF_SPECIAL)) return true;
  }
  // A charge ends at its first contact: damage is dealt, momentum cleared and the spawn state
  // entered. The removal test stands between, as the damage may have taken the charger out of the
  // world.
  if (mo->flags & MF_SKULLFLY) {
    P_DamageMobj(other, mo, mo, ContactDamage(mo));
    if (P_MobjRemoved(mo)) return false;
    mo->flags &= ~MF_SKULLFLY;
    mo->momx = mo->momy = mo->momz = 0;
    P_SetMobjState(mo, mobjinfo[mo->type].SpawnState);
    return false;
  }
  if (!(mo->flags & MF_MISSILE)) return TouchThing(mo, other);
  if ((other->flags_ex & MF_EX_GHOST) && (mo->flags_ex & MF_EX_THRUGHOST)) return true;
  if (CompletelyAboveOrBelow(mo, other)) return true;
  if (mo->target) {
    // MT_KNIGHT and MT_BRUISER count as one kind. A missile passes through its own shooter and
    // ends without damage on others of the shooter's kind, except for type 0 or with
    // MF2_EX_MISSILEHURTSPECIES.
    auto kind = [](int32_t t) { return t == MT_KNIGHT ? MT_BRUISER : t; };
    if (kind(other->type) == kind(mo->target->type)) {
      if (other == mo->target) return true;
      if (other->type != 0 && !(mo->flags2_ex & MF2_EX_MISSILEHURTSPECIES)) return false;
    }
  }
  // What cannot be shot stops the missile only if it is solid.
  if (!(other->flags & MF_SHOOTABLE)) return !(other->flags & MF_SOLID);
  P_DamageMobj(other, mo, mo->target, ContactDamage(mo));
  return false;
}

bool P_CheckLineContact(line_t* line) {
  const mobj_t* mo = CheckMobj;
  // A box that only touches the line's bounding box does not meet it.
  if (CheckBox[BOXRIGHT] <= line->bbox[BOXLEFT] || CheckBox[BOXLEFT] >= line->bbox[BOXRIGHT] ||
      CheckBox[BOXTOP] <= line->bbox[BOXBOTTOM] || CheckBox[BOXBOTTOM] >= line->bbox[BOXTOP])
    return true;
  const bool fastmissile = (mo->flags & MF_MISSILE) && (mo->momx > PASS_MOMENTUM || mo->momy > PASS_MOMENTUM);
  if (!fastmissile && P_BoxOnLineSide(CheckBox, *line) != -1) return true;
  // CheckLastSolidLine marks a refusal that P_CheckMobjPosition may still overrule by distance.
  // The other refusals below leave it null and are final.
  auto solid = [&]() {
    if (mo->flags & MF_MISSILE) CheckTouchedLine = line;
    CheckLastSolidLine = line;
    CheckBlockingLine = line;
    return false;
  };
  if (!line->BackSector) return solid();
  if (line->flags & ML_NODESLOPED) return true;
  // The exclusive or is set only if exactly one side has the bit, so a player can move about
  // within a force field sector but not across its edge.
  if (mo->player && ((line->FrontSector->Special ^ line->BackSector->Special) & SECTOR_FORCEFIELD)) {
    CheckForceFieldLine = line;
    return false;
  }
  // Missiles ignore both flags. ML_BLOCKMONSTERS also holds back a player object that carries
  // MF2_EX_FRIEND.
  const bool flagblocked = !(mo->flags & MF_MISSILE) &&
                           ((line->flags & ML_BLOCKING) ||
                            ((line->flags & ML_BLOCKMONSTERS) && (!mo->player || (mo->flags2_ex & MF2_EX_FRIEND))));
  const bool noted = line->Special || (line->flags & ML_SCRIPTTRIGGER);
  const sector_t* back = line->BackSector;
  // Sloped sectors are left out because their plain floor and ceiling heights do not tell the
  // opening at this line.
  if (back->FloorHeight >= back->CeilingHeight && !(back->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING))) {
    // A shut door is still a line a blocked monster may use to open it,
    // unless the line's flags would have stopped the monster anyway.
    if (noted && !flagblocked) AddSpecialLine(line);
    return solid();
  }
  if (flagblocked) {
    CheckBlockingLine = line;
    return false;
  }
  P_LineGapSloped(line, true);
  // Over all lines met, the lowest ceiling, the highest floor and the lowest drop win: gaps
  // starting at 24 and 16 over a floor of 0 give floor 24 in either order.
  if (GapTop < CheckCeilingZ) {
    CheckCeilingZ = GapTop;
    CheckCeilingLine = line;
    CheckBlockingLine = line;
  }
  if (GapBottom > CheckFloorZ) {
    CheckFloorZ = GapBottom;
    CheckBlockingLine = line;
  }
  if (GapLowFloor < CheckDropoffZ) CheckDropoffZ = GapLowFloor;
  if (noted) AddSpecialLine(line);
  CheckTouchedLine = line;
  return true;
}

// The cells under the check box widened by 64 units, column by column, rows
// upward.
blockrange_t NearbyCells() {
  // The values must stand in the order of the BOX indices: top, bottom, left, right.
  const fixed_t wide[4] = {CheckBox[BOXTOP] + CHECK_MARGIN, CheckBox[BOXBOTTOM] - CHECK_MARGIN,
                           CheckBox[BOXLEFT] - CHECK_MARGIN, CheckBox[BOXRIGHT] + CHECK_MARGIN};
  return P_BlockRangeOfBox(wide);
}

bool IterateNearbyThings(TBlockThingFunc func) {
  const blockrange_t cells = NearbyCells();
  for (int32_t bx = cells.left; bx <= cells.right; ++bx)
    for (int32_t by = cells.bottom; by <= cells.top; ++by)
      if (!P_IterateBlockThings(bx, by, func)) return false;
  return true;
}

// The context of a check of mo at (x, y) between the floor and ceiling
// given, widened by the allowances of the sector there.
void BeginCheck(mobj_t* mo, fixed_t x, fixed_t y, const sector_t* sector, fixed_t floor, fixed_t ceiling) {
  P_SetCheckContext(mo, x, y);
  CheckCeilingLine = CheckBlockingLine = CheckForceFieldLine = CheckTouchedLine = nullptr;
  CheckLastSolidLine = nullptr;
  // The drop starts level with the floor. Lines then raise the one and lower the other, and their
  // difference is the ledge P_TryMoveMobj judges.
  CheckFloorZ = CheckDropoffZ = floor - P_FloorAllowance(*sector, mo);
  CheckCeilingZ = ceiling + P_CeilingAllowance(*sector, mo);
  CheckFloorPicture = sector->FloorPicture;
  // A new stamp lets this check visit what an earlier one has already marked.
  ++checkstamp;
  ClearSpecialLines();
}

// Whatever shootable stands where the teleporter lands dies, when the
// teleporter may kill.
bool TelefragContact(mobj_t* other) {
  mobj_t* mo = CheckMobj;
  if (!(other->flags & MF_SHOOTABLE) || other == mo || !WithinRadiusSum(mo, other, CheckX, CheckY)) return true;
  // A non-player is refused the place by the first shootable object in reach, except on
  // TELEFRAG_MAP. Height plays no part in this test.
  if (!mo->player && gamemap != TELEFRAG_MAP) return false;
  P_DamageMobj(other, mo, mo, TELEFRAG_DAMAGE);
  return true;
}

// Carries the result out of StandingContact, whose return value only says whether to go on.
mobj_t* StandingOn = nullptr;

bool StandingContact(mobj_t* other) {
  const mobj_t* mo = CheckMobj;
  if (!(other->flags & (MF_SOLID | MF_SPECIAL | MF_SHOOTABLE)) || other == mo) return true;
  // Uses the object's own position, which holds the trial z while P_FindStandingMobj runs.
  if (!WithinRadiusSum(mo, other, mo->x, mo->y) || CompletelyAboveOrBelow(mo, other)) return true;
  if (!(other->flags & MF_SOLID)) return true;
  StandingOn = other;
  return false;
}

// The vertical step of the object thinker without its effects: where the
// object's z would be after this tic.
void TrialMoveZ(mobj_t* mo) {
  mo->z += mo->momz;
  P_FloatTowardTarget(mo);
  if (mo->z <= mo->floorz) {
    mo->z = mo->floorz;
    if (mo->momz < 0) mo->momz = 0;
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
    if ((mo->flags & MF_CORPSE) && mobjinfo[mo->type].CrashState) return;
  } else {
    const fixed_t g = MObj_GetGravity(mo);
    // From rest the first tic counts double. With a gravity of one unit, momz goes to -2 and then
    // -3; low gravity gives -0.25 and then -0.375, medium gravity -0.5 and then -0.75.
    if (mo->flags_ex & MF_EX_LOWGRAVITY) mo->momz = mo->momz == 0 ? -2 * (g / 8) : mo->momz - g / 8;
    else if (!(mo->flags & MF_NOGRAVITY)) mo->momz = mo->momz == 0 ? -2 * g : mo->momz - g;
    else if (mo->flags2_ex & MF2_EX_MEDIUMGRAVITY) mo->momz = mo->momz == 0 ? -4 * (g / 8) : mo->momz - g / 4;
  }
  if (int64_t{mo->z} + mo->height > mo->ceilingz) {
    if (mo->momz > 0) mo->momz = 0;
    mo->z = mo->ceilingz - mo->height;
    if (mo->flags & MF_SKULLFLY) mo->momz = -mo->momz;
  }
}

// The subsector the position check of the current move found at its point:
// the move asks for the same point again. Nil outside a move.
struct checkedpoint_t {
  fixed_t x;
  fixed_t y;
  subsector_t* subsector;
};
checkedpoint_t CheckedPoint = {0, 0, nullptr};

subsector_t* SubsectorAt(fixed_t x, fixed_t y) {
  // Both coordinates must match: after sub-steps the remembered point may lie just short of the
  // destination, and the lookup is then done afresh.
  if (CheckedPoint.subsector && CheckedPoint.x == x && CheckedPoint.y == y) return CheckedPoint.subsector;
  return R_PointInSubSector(x, y);
}

// Relinks the object at (x, y) with the checked heights; sub-steps may leave
// the check a little short of the destination.
void MoveToCheckedPlace(mobj_t* mo, fixed_t x, fixed_t y) {
  // Unlinking comes first, while x and y are still those the object was linked with.
  P_UnlinkMobjFromMap(mo);
  mo->floorz = CheckFloorZ;
  mo->ceilingz = CheckCeilingZ;
  mo->x = x;
  mo->y = y;
  P_LinkMobjToMap(mo);
}

}  // namespace

bool P_TeleportMobjTo(mobj_t* mo, fixed_t x, fixed_t y) {
  if (P_MobjRemoved(mo)) return false;
  const sector_t* sector = R_PointInSubSector(x, y)->Sector;
  BeginCheck(mo, x, y, sector, P_FloorHeight(sector, x, y), P_CeilingHeight(sector, x, y));
  // On false the teleporter has not been moved: either something stands there that it may not
  // kill, or it was itself removed while killing.
  if (!IterateNearbyThings(TelefragContact) || P_MobjRemoved(mo)) return false;
  MoveToCheckedPlace(mo, x, y);
  // The z is left as it was; only the place and the floor and ceiling around it change.
  mo->oldx = mo->x;
  mo->oldy = mo->y;
  mo->oldz = mo->z;
  if (mo->player && mo->player == &players[displayplayer] && R_SetInterpolationSkip) R_SetInterpolationSkip(1);
  // No interpolation across the jump.
  mo->flags |= MF_UNUSED2;
  mo->interpolationreset = 0;
  return true;
}

bool P_FitMobjHeight(mobj_t* mo) {
  // Must be asked before the new floor is stored, or an object on a moving floor would no longer
  // count as standing on it.
  const bool onfloor = mo->z == mo->floorz;
  // The answer is ignored on purpose: the heights found count even when the place is blocked.
  P_CheckMobjPosition(mo, mo->x, mo->y);
  mo->floorz = CheckFloorZ;
  mo->ceilingz = CheckCeilingZ;
  if (onfloor) {
    mo->z = mo->floorz;
  } else if (mo->player) {
    // Under a ceiling of 128 a player 56 high can be at z 68 at most. The eye height is then held
    // to the same limit.
    if (int64_t{mo->z} + mo->height > int64_t{mo->ceilingz} - CEILING_ROOM)
      mo->z = mo->ceilingz - mo->height - CEILING_ROOM;
    const fixed_t view = mo->player->viewheight;
    if (int64_t{mo->z} + view > int64_t{mo->ceilingz} - CEILING_ROOM) mo->z = mo->ceilingz - view - CEILING_ROOM;
  } else if (int64_t{mo->z} + mo->height > mo->ceilingz) {
    mo->z = mo->ceilingz - mo->height;
  }
  return int64_t{mo->ceilingz} - mo->floorz >= mo->height;
}

mobj_t* P_FindStandingMobj(mobj_t* mo) {
  P_SetCheckContext(mo, mo->x, mo->y);
  // The trial step alters the object itself and the whole record is copied back, so nothing in
  // between may relink or remove it.
  const mobj_t saved = *mo;
  TrialMoveZ(mo);
  const sector_t* sector = R_PointInSubSector(mo->x, mo->y)->Sector;
  CheckFloorZ = CheckDropoffZ = P_FloorHeight(sector, mo->x, mo->y);
  CheckCeilingZ = P_CeilingHeight(sector, mo->x, mo->y);
  ++checkstamp;
  ClearSpecialLines();
  StandingOn = nullptr;
  // An object with MF_NOCLIP stands on nothing, so the result stays null.
  if (!(mo->flags & MF_NOCLIP)) IterateNearbyThings(StandingContact);
  *mo = saved;
  return StandingOn;
}

bool P_CheckMobjPosition(mobj_t* mo, fixed_t x, fixed_t y) {
  subsector_t* subsector = R_PointInSubSector(x, y);
  CheckedPoint = {x, y, subsector};
  const sector_t* sector = subsector->Sector;
  // The object's z goes into both lookups, since with a 3D floor in the sector the heights depend
  // on where the object is.
  BeginCheck(mo, x, y, sector, P_3dFloorHeightInSector(sector, x, y, mo->z),
             P_3dCeilingHeightInSector(sector, x, y, mo->z));
  // At or above the top of the slab the object stands on the slab, whose upper surface is the
  // control sector's ceiling.
  if (const sector_t* control = P_3dFloorControl(sector); control && mo->z >= control->CeilingHeight)
    CheckFloorPicture = control->CeilingPicture;
  // Without clipping the heights come from the sector alone, and no thing or line is touched.
  if (mo->flags & MF_NOCLIP) return true;

  if (!IterateNearbyThings(P_CheckThingContact)) return false;

  // Things have used the previous stamp; the line walk gets its own.
  ++checkstamp;
  const blockrange_t cells = NearbyCells();
  for (int32_t bx = cells.left; bx <= cells.right; ++bx)
    for (int32_t by = cells.bottom; by <= cells.top; ++by)
      while (!P_IterateBlockLinesMeeting(bx, by, CheckBox, P_CheckLineContact)) {
        const line_t* line = CheckLastSolidLine;
        const int64_t r = mo->radius >> FRACBITS;
        if (!line || (line->flags & 0x1000) || mo->player || TZ_PointSegmentDistance(x, y, *line) <= r * r)
          return false;
        CheckLastSolidLine = nullptr;  // the line is ignored; its stamp keeps it from coming back
      }
  return true;
}

bool P_TryMoveMobj(mobj_t* mo, fixed_t x, fixed_t y) {
  // Cleared before the first return, so a refused move does not show results of an earlier one.
  CheckFloatOk = false;
  CheckSubStepBlocked = false;
  CheckedPoint.subsector = nullptr;
  // A removed object stays out of the blockmap and the sectors until it is
  // freed: linking it again would leave pointers to freed memory behind.
  if (P_MobjRemoved(mo)) return false;
  if ((mo->flags & MF_MISSILE) || (mo->flags3_ex & MF3_EX_NOMAXMOVE)) {
    const fixed_t x0 = mo->x, y0 = mo->y;
    int32_t count = 8;
    if (mo->radius != 0) {
      const fixed_t dist = P_AproxDistance(x - x0, y - y0);
      // At least eight steps, more for a long way: 100 units at radius 10 give 100 / 10 + 4 = 14.
      // A zero radius keeps the eight, as it cannot be divided by.
      count = dist == 0 ? 1 : std::max(8, dist / mo->radius + 4);
    }
    fixed_t z = mo->z;
    for (int32_t i = 1; i <= count; ++i) {
      // Dividing first keeps the products within 32 bits, at the cost of a remainder: 1003 / 8 * 8
      // ends at 1000.
      const fixed_t sx = x0 / count * (count - i) + x / count * i;
      const fixed_t sy = y0 / count * (count - i) + y / count * i;
      if (!P_CheckMobjPosition(mo, sx, sy)) return false;
      if (mo->flags & MF_MISSILE) {
        // The height advances in a local copy; the missile's own z is not changed here.
        z += mo->momz / count;
        if (!P_PointInOpenSpace(sx, sy, z, mo->radius)) {
          CheckSubStepBlocked = true;
          return false;
        }
      }
    }
  } else if (!P_CheckMobjPosition(mo, x, y)) {
    return false;
  }

  player_t* player = mo->player;
  const sector_t* here = mo->subsector ? mo->subsector->Sector : nullptr;
  // MF_NOCLIP, or a running floorslidecount on a player, skips all tests of height, step and drop.
  if (!(mo->flags & MF_NOCLIP) && !(player && player->floorslidecount > 0)) {
    if (int64_t{CheckCeilingZ} - CheckFloorZ < mo->height) return false;
    CheckFloatOk = true;
    const sector_t* there = SubsectorAt(x, y)->Sector;
    const bool slopedceiling =
        (here && (here->flags & SECF_SLOPEDCEILING)) || (there->flags & SECF_SLOPEDCEILING);
    if (!(mo->flags & MF_TELEPORT) && int64_t{CheckCeilingZ} - mo->z < mo->height && !slopedceiling) {
      // A refused move still has an effect: the player sinks by a unit, so a later try may pass
      // under the same ceiling.
      if (player && int64_t{mo->z} + FRACUNIT >= mo->floorz) mo->z -= FRACUNIT;
      return false;
    }
    if (player && player->laddercount > 0 && mo->z < CheckFloorZ) return false;
    fixed_t step = player ? MAXSTEP_PLAYER : MAXSTEP_MONSTER;
    // The random draw happens only for objects with the flag, and may differ from try to try.
    if ((mo->flags2_ex & MF2_EX_JUMPUP) && P_ExtRandom() > 20) step = MAXSTEP_JUMPUP;
    if (!(mo->flags & MF_TELEPORT) && int64_t{CheckFloorZ} - mo->z > step) {
      // A player on a slope may exceed the step when the slope's own plane, continued to the new
      // point, reaches the checked floor.
      const bool slopedfloor = player && here && (here->flags & SECF_SLOPEDFLOOR) &&
                               P_FloorHeight(here, x, y) >= CheckFloorZ;
      if (!slopedfloor) return false;
    }
    fixed_t drop = MAXDROP;
    if ((mo->flags2_ex & MF2_EX_JUMPDOWN) && P_ExtRandom() > 20) drop = MAXDROP_JUMPDOWN;
    // The ledge is measured between the highest and the lowest floor under the box, not from the
    // object's z.
    if (!(mo->flags & (MF_DROPOFF | MF_FLOAT)) && int64_t{CheckFloorZ} - CheckDropoffZ > drop) return false;
    // Such an object must stay on the same floor picture and at exactly its present height; even a
    // small step is refused.
    if ((mo->flags2_ex & MF2_EX_CANTLEAVEFLOORPIC) &&
        (!here || CheckFloorPicture != here->FloorPicture || CheckFloorZ != mo->z))
      return false;
  }

  // The old place is kept for the slope and line tests below, because relinking overwrites it.
  const fixed_t oldx = mo->x, oldy = mo->y;
  const fixed_t oldfloor = here ? P_FloorHeight(here, oldx, oldy) : mo->floorz;
  MoveToCheckedPlace(mo, x, y);

  // The link found the subsector at (x, y).
  const sector_t* sector = mo->subsector->Sector;
  if (sector->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)) {
    if (player) {
      player->smoothcount = 4;
      // Running down a slope keeps the ship on it instead of flying off.
      const fixed_t floor = P_FloorHeight(sector, x, y);
      // From a floor of 40 to one of 32 the momentum loses 8 units.
      if (mo->z <= oldfloor && floor < oldfloor) mo->momz -= oldfloor - floor;
    } else if (mo->z < mo->floorz) {
      mo->z = mo->floorz;
    }
  }
  // Worked out anew after each move, so the sinking ends as soon as the object is off such a
  // floor.
  if (mo->flags2_ex & MF2_EX_FLOORCLIP)
    mo->floorclip = mo->z == sector->FloorHeight && P_MobjFloorTerrain(mo) > 1 ? FLOORCLIPDEPTH : 0;

  if (!(mo->flags & (MF_TELEPORT | MF_NOCLIP))) {
    // A line's script or special may remove the object: the walk ends there.
    for (int32_t i = CheckSpecialLineCount - 1; i >= 0 && !P_MobjRemoved(mo); --i) {
      line_t* line = CheckSpecialLines[i];
      // A line counts as crossed only if the centre changed sides; being touched by the box is not
      // enough.
      const int32_t side = P_PointOnLineSide(mo->x, mo->y, *line);
      const int32_t oldside = P_PointOnLineSide(oldx, oldy, *line);
      if (side == oldside) continue;
      const auto num = static_cast<int32_t>(line - Lines);
      if ((line->flags & ML_SCRIPTTRIGGER) && !(mo->flags2_ex & MF2_EX_DONTRUNSCRIPTS) && PS_EventCrossLine)
        PS_EventCrossLine(mo, num, oldside);
      // Asked again because the script just run may have removed the object.
      if (line->Special && !P_MobjRemoved(mo)) P_CrossSpecialLine(num, oldside, mo);
    }
  }
  // True means the move was made, not that the object still exists: a crossed line may have
  // removed it.
  return true;
}

