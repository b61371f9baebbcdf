// Shot walls losing hit points, breaking with bands of explosions, firing
// their trigger and changing the sectors of their tag.
#include <algorithm>
#include <cstdint>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/p_heightchange.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_sectors.h"
#include "world/p_slopes.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"
#include "world/tz_walls.h"

namespace {

constexpr uint32_t WF_FIRESTRIGGER = 0x400;
constexpr uint32_t WF_SPECIALEFFECT = 0x8000000;
// These specials matter just for walls with WF_SPECIALEFFECT, the one case in which TZ_DamageWall
// calls BreakWithEffect.
constexpr int16_t SPECIAL_BREAKLOWERS = 286;
constexpr int16_t SPECIAL_BREAKRAISES = 287;
constexpr int16_t SPECIAL_BREAKEXPLODES = 288;
constexpr int16_t SPECIAL_TEXTURESOURCE = 289;
constexpr int16_t SPECIAL_BREAKFIELD = 290;
constexpr int16_t SECTOR_FORCEFIELD = 0x0400;
// 2.0 in 16.16: two explosions for every 4096 square units of wall.
constexpr fixed_t EXPLOSION_DENSITY = 0x20000;
constexpr int32_t EXPLOSION_OFFSET = 24;

// Finds the root bit by bit and rounds down, without floating point. For 10, bit 4 leaves 6 with
// root 4, then bit 1 leaves 1 with root 3.
uint64_t IntegerSquareRoot(uint64_t v) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// Division rounds toward zero, so -1.5 becomes -1 where a shift would give -2.
int64_t Whole(fixed_t v) { return v / FRACUNIT; }

// Sets each sector of the line's tag to the height and refits what stands in it.
template <class F>
void ChangeTaggedSectors(const line_t* line, F change) {
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // The height must change first: the two calls after it get just the sector and work from what
    // it then holds.
    change(*sector);
    P_SectorHeightChanged(sector, false);
    P_RealignSectorSlopes(sector);
  }
}

void CopySideTextures(int32_t from, int32_t to) {
  // A line with one side has a negative number for the other, which is skipped here.
  if (from < 0 || to < 0 || from >= NumSides || to >= NumSides) return;
  Sides[to].TopTexture = Sides[from].TopTexture;
  Sides[to].BottomTexture = Sides[from].BottomTexture;
  Sides[to].MiddleTexture = Sides[from].MiddleTexture;
}

// The first special-289 line of the tag lends its sides' pictures.
void TakeTaggedTextures(line_t* line) {
  for (int32_t l = P_FindLineFromLineTag(line, -1); l >= 0; l = P_FindLineFromLineTag(line, l)) {
    if (Lines[l].Special != SPECIAL_TEXTURESOURCE) continue;
    for (int32_t side = 0; side < 2; side++) CopySideTextures(Lines[l].sidenum[side], line->sidenum[side]);
    return;
  }
}

// The explosions come before any sector moves, because their bands are measured from the current
// floors and ceilings. Specials not listed here explode but leave the textures alone.
void BreakWithEffect(line_t* line) {
  switch (line->Special) {
    case SPECIAL_BREAKLOWERS:
      TZ_WallExplosions(line, 1);
      ChangeTaggedSectors(line, [](sector_t& s) { s.FloorHeight = P_FindLowestFloorSurrounding(&s); });
      break;
    case SPECIAL_BREAKRAISES:
      TZ_WallExplosions(line, 1);
      // Only upward: a sector without neighbours keeps its ceiling.
      ChangeTaggedSectors(line, [](sector_t& s) {
        s.CeilingHeight = std::max(s.CeilingHeight, P_FindHighestCeilingSurrounding(&s));
      });
      break;
    case SPECIAL_BREAKEXPLODES:
      TZ_WallExplosions(line, 0);
      break;
    case SPECIAL_BREAKFIELD:
      TZ_WallExplosions(line, 0);
      // Clears one bit and keeps the rest of the sector's special. No height changes, so nothing
      // needs refitting.
      for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s))
        Sectors[s].Special = static_cast<int16_t>(Sectors[s].Special & ~SECTOR_FORCEFIELD);
      break;
    default:
      TZ_WallExplosions(line, 0);
      return;
  }
  TakeTaggedTextures(line);
}

}  // namespace

void TZ_DamageWall(line_t* line, int32_t damage) {
  // A wall with none of these flags takes no damage. A broken wall has lost all three, so it
  // cannot break twice.
  if (!(line->wallflags & (WF_SPECIALEFFECT | WF_DESTRUCTIBLE | WF_FIRESTRIGGER))) return;
  // With draws of 0 to 255 the loss runs from the damage itself to just under three times it: 20
  // costs 20 to 59 hit points.
  const int64_t loss = int64_t{damage} + int64_t{damage} * P_Random() / 128;
  // The 64-bit difference is held at INT32_MIN, so heavy damage cannot wrap round to a sound wall.
  line->wallhitpoints = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, line->wallhitpoints - loss));
  if (line->wallhitpoints >= 1) return;
  if (line->wallflags & WF_FIRESTRIGGER) {
    // Cleared before the trigger fires, so the wall fires it once.
    line->wallflags &= ~WF_FIRESTRIGGER;
    // TZ_FireTrigger ignores a disabled trigger, so it is enabled first. The range is checked
    // because the array is indexed here; a bad number still goes on to TZ_FireTrigger, which warns
    // of it.
    if (line->walltrigger >= 0 && line->walltrigger < TZ_TriggerCount())
      TZ_SetTriggerDisabled(TarnoTriggers[line->walltrigger], 0);
    TZ_FireTrigger(line->walltrigger);
  }
  if (line->wallflags & WF_SPECIALEFFECT) BreakWithEffect(line);
  else TZ_WallExplosions(line, 0);
  line->wallflags &= ~(WF_SPECIALEFFECT | WF_DESTRUCTIBLE);
}

// Covers the parts of the line where one sector is closed and the other open, each facing the open
// side. With the front floor at 0 and the back floor at 64, the band runs from 64 down to 0 toward
// the front. Two sectors of equal heights give no band at all.
void TZ_WallExplosions(const line_t* line, int32_t kind) {
  const vertex_t& a = *line->Vertex1;
  const vertex_t& b = *line->Vertex2;
  auto band = [&](bool towardBack, fixed_t top, fixed_t bottom) {
    TZ_WallExplosion(a.x, b.x, a.y, kind, EXPLOSION_DENSITY, towardBack, top, bottom, b.y);
  };
  const sector_t* front = line->FrontSector;
  const sector_t* back = line->BackSector;
  if (!front) return;
  if (!back) {
    band(false, front->CeilingHeight, front->FloorHeight);
    return;
  }
  if (front->CeilingHeight < back->CeilingHeight) band(true, back->CeilingHeight, front->CeilingHeight);
  if (back->CeilingHeight < front->CeilingHeight) band(false, front->CeilingHeight, back->CeilingHeight);
  if (front->FloorHeight < back->FloorHeight) band(false, back->FloorHeight, front->FloorHeight);
  if (back->FloorHeight < front->FloorHeight) band(true, front->FloorHeight, back->FloorHeight);
}

int32_t TZ_WallExplosionCount(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, fixed_t density, int64_t height) {
  const int64_t dx = Whole(x2) - Whole(x1), dy = Whole(y2) - Whole(y1);
  const auto length = static_cast<int64_t>(IntegerSquareRoot(static_cast<uint64_t>(dx * dx + dy * dy)));
  // A wall 128 long and 64 high gives 64 * 128 / 4096 = 2, times density 2.0 makes 4. Small walls
  // still get one explosion.
  const int64_t count = (int64_t{density} * (height * length / 4096)) >> 16;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 1, INT32_MAX));
}

void TZ_WallExplosion(fixed_t x1, fixed_t x2, fixed_t y1, int32_t kind, fixed_t density, bool towardBack, fixed_t top,
                      fixed_t bottom, fixed_t y2) {
  const int64_t height = Whole(top) - Whole(bottom);
  const int32_t count = TZ_WallExplosionCount(x1, y1, x2, y2, density, height);
  // The front of a line lies to the right of its direction, so a quarter turn down faces front and
  // a quarter turn up faces back. Unsigned angles wrap as needed.
  const angle_t angle = R_PointToAngle2(x1, y1, x2, y2) + (towardBack ? ANG90 : 0u - ANG90);
  const uint32_t fine = angle >> ANGLETOFINESHIFT;
  const fixed_t offx = EXPLOSION_OFFSET * FineCosineTable[fine];
  const fixed_t offy = EXPLOSION_OFFSET * FineSineTable[fine];
  for (int32_t i = 0; i < count; i++) {
    // Separate statements fix the order of the draws, which a single expression would leave to the
    // compiler.
    const int32_t a = P_SeededRandom();
    const int32_t b = P_SeededRandom();
    const int32_t c = P_SeededRandom();
    const auto x = static_cast<fixed_t>(x1 + (int64_t{x2} - x1) * a / 256 + offx);
    const auto y = static_cast<fixed_t>(y1 + (int64_t{y2} - y1) * b / 256 + offy);
    const auto z = static_cast<fixed_t>(bottom + height * FRACUNIT * c / 256);
    mobj_t* mo = TZ_SpawnBigExplosion(x, y, z);
    if (!mo) continue;
    // The explosions are silent; one sound at the middle of the wall follows the loop.
    mo->flags3_ex |= MF3_EX_NOSOUND;
    const int32_t draw = P_Random();
    // Kind 1 starts each explosion part way through its first state, so the burst comes nearly at
    // once. Other kinds lengthen that state by 0 to 63 tics and string the explosions out.
    if (kind == 1) {
      // A first state of 0 tics has nothing to divide by.
      mo->tics = mo->tics != 0 ? draw % mo->tics : 0;
      // A draw that divides evenly leaves 0, raised so that the state lasts at least one tic.
      if (mo->tics == 0) mo->tics = 1;
    } else {
      mo->tics += draw & 63;
    }
  }
  // Summed in 64 bits, as two far coordinates of the same sign can overflow 32.
  TZ_SpawnSoundSource(static_cast<fixed_t>((int64_t{x1} + x2) / 2), static_cast<fixed_t>((int64_t{y1} + y2) / 2),
                      "tarno/SndExplode");
}
