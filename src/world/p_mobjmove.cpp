#include "world/p_mobjmove.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "world/info_enums.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_blockiter.h"
#include "world/p_checkcontext.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

line_t* CheckTouchedLine = nullptr;
fixed_t CheckFloorZ = 0;
fixed_t CheckCeilingZ = 0;
fixed_t CheckDropoffZ = 0;
int16_t CheckFloorPicture = 0;
bool CheckFloatOk = false;
bool CheckSubStepBlocked = false;
line_t* CheckCeilingLine = nullptr;
line_t* CheckBlockingLine = nullptr;
line_t* CheckForceFieldLine = nullptr;
line_t* CheckLastSolidLine = nullptr;
line_t** CheckSpecialLines = nullptr;
int32_t CheckSpecialLineCount = 0;

void (*PS_EventCrossLine)(mobj_t* mo, int32_t linenum, int32_t oldside) = nullptr;

void P_CrossSpecialLine(int32_t, int32_t, mobj_t*) {}

namespace {

constexpr int16_t ML_BLOCKING = 0x0001;
constexpr int16_t ML_BLOCKMONSTERS = 0x0002;
constexpr int16_t ML_SCRIPTTRIGGER = 0x0400;
constexpr int16_t SECTOR_FORCEFIELD = 0x0400;
constexpr fixed_t CHECK_MARGIN = 64 * FRACUNIT;
constexpr fixed_t PASS_MOMENTUM = 30 * FRACUNIT;

// The special-line list keeps its storage for the whole run: 64 entries at
// first, 8 more whenever it fills.
std::vector<line_t*> SpecialLineStore;

void AddSpecialLine(line_t* line) {
  if (SpecialLineStore.capacity() == 0) SpecialLineStore.reserve(64);
  if (SpecialLineStore.size() == SpecialLineStore.capacity()) SpecialLineStore.reserve(SpecialLineStore.size() + 8);
  SpecialLineStore.push_back(line);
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
  if (onmobj) d = (mo->flags & MF_SPAWNCEILING) ? mo->height : 0;
  span_t s{int64_t{mo->z} - d, int64_t{mo->z} - d + mo->height};
  if (s.hi > mo->ceilingz) {
    s.hi = mo->ceilingz;
    s.lo = std::max<int64_t>(int64_t{mo->ceilingz} - mo->height, mo->floorz);
  }
  if (s.lo < mo->floorz) s.lo = mo->floorz;
  if (onmobj) {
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
  return within(sa.lo, sb) || within(sa.hi, sb) || within(sb.lo, sa) || within(sb.hi, sa);
}

bool CompletelyAboveOrBelow(const mobj_t* a, const mobj_t* b) {
  return int64_t{a->z} >= int64_t{b->z} + b->height || int64_t{b->z} >= int64_t{a->z} + a->height;
}

bool IsFlyingSkullKind(int32_t type) { return type == MT_HEAD || type == MT_SKULL || type == MT_PAIN; }

bool P_CheckThingContact(mobj_t* other) {
  mobj_t* mo = CheckMobj;
  if (!(other->flags & (MF_SOLID | MF_SHOOTABLE | MF_SPECIAL)) || other == mo) return true;
  if (!OverlapVertically(mo, other)) return true;
  if ((other->flags2_ex & MF2_EX_DONTBLOCKPLAYER) && mo->player) return true;
  if ((mo->flags2_ex & MF2_EX_DONTBLOCKPLAYER) && other->player) return true;
  if ((mo->flags3_ex & MF3_EX_DONTBLOCKSPECIES) && (other->flags3_ex & MF3_EX_DONTBLOCKSPECIES) &&
      other->type == mo->type)
    return true;
  const int64_t reach = int64_t{other->radius} + mo->radius;
  if (std::llabs(int64_t{other->x} - CheckX) >= reach || std::llabs(int64_t{other->y} - CheckY) >= reach) return true;
  if ((mo->player || other->player) && other->floorz != CheckFloorZ && CompletelyAboveOrBelow(mo, other)) return true;
  if (mo->flags2_ex & MF2_EX_PASSMOBJ) {
    if (IsFlyingSkullKind(mo->type) && IsFlyingSkullKind(other->type)) return false;
    if (CompletelyAboveOrBelow(mo, other) && !(other->flags & MF_SPECIAL)) return true;
  }
  if (mo->flags & MF_SKULLFLY) {
    mo->flags &= ~MF_SKULLFLY;
    mo->momx = mo->momy = mo->momz = 0;
    return false;
  }
  if (!(mo->flags & MF_MISSILE)) {
    if ((other->flags2_ex & MF2_EX_PUSHABLE) && !(mo->flags2_ex & MF2_EX_CANNOTPUSH)) {
      if (other->pushfactor > 0) {
        other->momx += FixedMulFloor(mo->momx, other->pushfactor);
        other->momy += FixedMulFloor(mo->momy, other->pushfactor);
      } else {
        other->momx += mo->momx >> 2;
        other->momy += mo->momy >> 2;
      }
    }
    return !(other->flags & MF_SOLID);
  }
  if ((other->flags_ex & MF_EX_GHOST) && (mo->flags_ex & MF_EX_THRUGHOST)) return true;
  if (CompletelyAboveOrBelow(mo, other)) return true;
  if (mo->target) {
    auto kind = [](int32_t t) { return t == MT_KNIGHT ? MT_BRUISER : t; };
    if (kind(other->type) == kind(mo->target->type)) {
      if (other == mo->target) return true;
      if (other->type != 0 && !(mo->flags2_ex & MF2_EX_MISSILEHURTSPECIES)) return false;
    }
  }
  if (!(other->flags & MF_SHOOTABLE)) return !(other->flags & MF_SOLID);
  return false;
}

bool P_CheckLineContact(line_t* line) {
  const mobj_t* mo = CheckMobj;
  if (CheckBox[BOXRIGHT] <= line->bbox[BOXLEFT] || CheckBox[BOXLEFT] >= line->bbox[BOXRIGHT] ||
      CheckBox[BOXTOP] <= line->bbox[BOXBOTTOM] || CheckBox[BOXBOTTOM] >= line->bbox[BOXTOP])
    return true;
  const bool fastmissile = (mo->flags & MF_MISSILE) && (mo->momx > PASS_MOMENTUM || mo->momy > PASS_MOMENTUM);
  if (!fastmissile && P_BoxOnLineSide(CheckBox, *line) != -1) return true;
  auto solid = [&]() {
    if (mo->flags & MF_MISSILE) CheckTouchedLine = line;
    CheckLastSolidLine = line;
    CheckBlockingLine = line;
    return false;
  };
  if (!line->BackSector) return solid();
  if (line->flags & ML_NODESLOPED) return true;
  if (mo->player && ((line->FrontSector->Special ^ line->BackSector->Special) & SECTOR_FORCEFIELD)) {
    CheckForceFieldLine = line;
    return false;
  }
  const sector_t* back = line->BackSector;
  if (back->FloorHeight >= back->CeilingHeight && !(back->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)))
    return solid();
  if (!(mo->flags & MF_MISSILE)) {
    if ((line->flags & ML_BLOCKING) ||
        ((line->flags & ML_BLOCKMONSTERS) && (!mo->player || (mo->flags2_ex & MF2_EX_FRIEND)))) {
      CheckBlockingLine = line;
      return false;
    }
  }
  P_LineGapSloped(line, true);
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
  if (line->Special || (line->flags & ML_SCRIPTTRIGGER)) AddSpecialLine(line);
  CheckTouchedLine = line;
  return true;
}

// The distance from a point to a wall in whole units, squared; the game's
// wall routines provide it. 0 until they land, so the corner rule stays off.
int64_t TZ_PointSegmentDistance(fixed_t, fixed_t, const line_t&) { return 0; }

}  // namespace

bool P_CheckMobjPosition(mobj_t* mo, fixed_t x, fixed_t y) {
  P_SetCheckContext(mo, x, y);
  CheckCeilingLine = CheckBlockingLine = CheckForceFieldLine = CheckTouchedLine = nullptr;
  CheckLastSolidLine = nullptr;
  const sector_t* sector = R_PointInSubSector(x, y)->Sector;
  CheckFloorZ = CheckDropoffZ = P_3dFloorHeightInSector(sector, x, y, mo->z) - P_FloorAllowance(*sector, mo);
  CheckCeilingZ = P_3dCeilingHeightInSector(sector, x, y, mo->z) + P_CeilingAllowance(*sector, mo);
  CheckFloorPicture = sector->FloorPicture;
  if (const sector_t* control = P_3dFloorControl(sector); control && mo->z >= control->CeilingHeight)
    CheckFloorPicture = control->CeilingPicture;
  ++checkstamp;
  ClearSpecialLines();
  if (mo->flags & MF_NOCLIP) return true;

  const fixed_t wide[4] = {CheckBox[BOXTOP] + CHECK_MARGIN, CheckBox[BOXBOTTOM] - CHECK_MARGIN,
                           CheckBox[BOXLEFT] - CHECK_MARGIN, CheckBox[BOXRIGHT] + CHECK_MARGIN};
  const blockrange_t cells = P_BlockRangeOfBox(wide);
  for (int32_t bx = cells.left; bx <= cells.right; ++bx)
    for (int32_t by = cells.bottom; by <= cells.top; ++by)
      if (!P_IterateBlockThings(bx, by, P_CheckThingContact)) return false;

  ++checkstamp;
  for (int32_t bx = cells.left; bx <= cells.right; ++bx)
    for (int32_t by = cells.bottom; by <= cells.top; ++by)
      while (!P_IterateBlockLines(bx, by, P_CheckLineContact)) {
        const line_t* line = CheckLastSolidLine;
        const int64_t r = mo->radius >> FRACBITS;
        if (!line || (line->flags & 0x1000) || mo->player || TZ_PointSegmentDistance(x, y, *line) <= r * r)
          return false;
        CheckLastSolidLine = nullptr;  // the line is ignored; its stamp keeps it from coming back
      }
  return true;
}

bool P_TryMoveMobj(mobj_t* mo, fixed_t x, fixed_t y) {
  CheckFloatOk = false;
  CheckSubStepBlocked = false;
  if ((mo->flags & MF_MISSILE) || (mo->flags3_ex & MF3_EX_NOMAXMOVE)) {
    const fixed_t x0 = mo->x, y0 = mo->y;
    int32_t count = 8;
    if (mo->radius != 0) {
      const fixed_t dist = P_AproxDistance(x - x0, y - y0);
      count = dist == 0 ? 1 : std::max(8, dist / mo->radius + 4);
    }
    fixed_t z = mo->z;
    for (int32_t i = 1; i <= count; ++i) {
      const fixed_t sx = x0 / count * (count - i) + x / count * i;
      const fixed_t sy = y0 / count * (count - i) + y / count * i;
      if (!P_CheckMobjPosition(mo, sx, sy)) return false;
      if (mo->flags & MF_MISSILE) {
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
  if (!(mo->flags & MF_NOCLIP) && !(player && player->floorslidecount > 0)) {
    if (int64_t{CheckCeilingZ} - CheckFloorZ < mo->height) return false;
    CheckFloatOk = true;
    const sector_t* here = mo->subsector ? mo->subsector->Sector : nullptr;
    const sector_t* there = R_PointInSubSector(x, y)->Sector;
    const bool slopedceiling =
        (here && (here->flags & SECF_SLOPEDCEILING)) || (there->flags & SECF_SLOPEDCEILING);
    if (!(mo->flags & MF_TELEPORT) && int64_t{CheckCeilingZ} - mo->z < mo->height && !slopedceiling) {
      if (player && int64_t{mo->z} + FRACUNIT >= mo->floorz) mo->z -= FRACUNIT;
      return false;
    }
    if (player && player->laddercount > 0 && mo->z < CheckFloorZ) return false;
    fixed_t step = player ? MAXSTEP_PLAYER : MAXSTEP_MONSTER;
    if ((mo->flags2_ex & MF2_EX_JUMPUP) && P_ExtRandom() > 20) step = MAXSTEP_JUMPUP;
    if (!(mo->flags & MF_TELEPORT) && int64_t{CheckFloorZ} - mo->z > step) {
      const bool slopedfloor = player && here && (here->flags & SECF_SLOPEDFLOOR) &&
                               P_FloorHeight(here, x, y) >= CheckFloorZ;
      if (!slopedfloor) return false;
    }
    fixed_t drop = MAXDROP;
    if ((mo->flags2_ex & MF2_EX_JUMPDOWN) && P_ExtRandom() > 20) drop = MAXDROP_JUMPDOWN;
    if (!(mo->flags & (MF_DROPOFF | MF_FLOAT)) && int64_t{CheckFloorZ} - CheckDropoffZ > drop) return false;
    if ((mo->flags2_ex & MF2_EX_CANTLEAVEFLOORPIC) &&
        (!here || CheckFloorPicture != here->FloorPicture || CheckFloorZ != mo->z))
      return false;
  }

  const fixed_t oldx = mo->x, oldy = mo->y;
  P_UnlinkMobjFromMap(mo);
  mo->floorz = CheckFloorZ;
  mo->ceilingz = CheckCeilingZ;
  mo->x = x;
  mo->y = y;
  P_LinkMobjToMap(mo);

  if (!(mo->flags & (MF_TELEPORT | MF_NOCLIP))) {
    for (int32_t i = CheckSpecialLineCount - 1; i >= 0; --i) {
      line_t* line = CheckSpecialLines[i];
      const int32_t side = P_PointOnLineSide(mo->x, mo->y, *line);
      const int32_t oldside = P_PointOnLineSide(oldx, oldy, *line);
      if (side == oldside) continue;
      const auto num = static_cast<int32_t>(line - Lines);
      if ((line->flags & ML_SCRIPTTRIGGER) && !(mo->flags2_ex & MF2_EX_DONTRUNSCRIPTS) && PS_EventCrossLine)
        PS_EventCrossLine(mo, num, oldside);
      if (line->Special) P_CrossSpecialLine(num, oldside, mo);
    }
  }
  return true;
}

mobj_t* P_FindStandingMobj(mobj_t*) { return nullptr; }
