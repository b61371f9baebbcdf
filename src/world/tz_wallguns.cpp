/*
 * Drives walls that shoot and gap planes that close, until the wall's hit points run out. A run
 * looks up the action's line, then either shows the broken picture and finishes the action, or
 * moves the plane, if there is one, and fires when the timer allows. The working values live as
 * raw bytes in the action record, so SetUpWall must have filled them before ShotDue and Fire read
 * them.
 */
#include "world/tz_wallguns.h"

#include <algorithm>
#include <cmath>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/info.h"
#include "world/p_heightchange.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_spawnmissile.h"
#include "world/p_ticker.h"
#include "world/r_texturenames.h"
#include "world/tz_actionparams.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"

namespace {

// Working values in the record.
constexpr int32_t INITIALISED = 42;
// The flag before takes one byte, so these int32 values start at odd offsets, four bytes apart,
// and are reached through the TZ_ActionInt32 accessors rather than a struct.
constexpr int32_t EMITTER = 43;
constexpr int32_t LENGTH = 47;
constexpr int32_t FIRINGANGLE = 51;
constexpr int32_t NEXTSHOT = 55;
constexpr int32_t TARGETHEIGHT = 59;

constexpr int32_t SHOTPERIOD = 35;
// A plain integer despite its type: multiplied by a 16.16 cosine it gives a 16.16 distance, where
// a fixed-point 16 would overflow.
constexpr fixed_t MUZZLE = 16;  // units out from the wall
constexpr fixed_t BAND = 64 * FRACUNIT;
constexpr fixed_t GAPSTEP = 2 * FRACUNIT;

const char* const WHOLEWALL = "TZXW0064";
const char* const BROKENWALL = "TZXW0083";

// A broken wall's picture on the part.
void ShowBroken(int16_t& texture) {
  if (texture == R_FindTextureNumForName(WHOLEWALL)) texture = static_cast<int16_t>(R_TextureNumForName(BROKENWALL));
}

side_t* SideOf(const line_t* line, int32_t side) {
  const int32_t n = line->sidenum[side];
  return n >= 0 && n < NumSides ? &Sides[n] : nullptr;
}

// The sum is taken in 64 bits because two coordinates of 20000 units already add up to more than a
// fixed_t holds.
fixed_t Middle(fixed_t a, fixed_t b) { return static_cast<fixed_t>((int64_t{a} + b) / 2); }

// a (k + 0.5) / n + b (n - k - 0.5) / n, dividing each by n first.
fixed_t Blend(fixed_t a, fixed_t b, int32_t k, int32_t n) {
  // The weights add up to 1 and k counts from b's end: with n = 2, k = 0 gives a quarter of a and
  // three quarters of b, the centre of the half next to b.
  const double parts = n;
  return static_cast<fixed_t>(std::nearbyint(a / parts * (k + 0.5) + b / parts * (n - k - 0.5)));
}

// The 64-unit bands between the planes, rounded.
int32_t Bands(fixed_t upper, fixed_t lower) {
  // A face of 31 units gives 0 bands, 32 gives 1 and 96 gives 2. Planes that have passed each
  // other give 0 or less, so callers test for below 1.
  return static_cast<int32_t>((int64_t{upper} - lower + BAND / 2) / BAND);
}

// The emitter at the middle of the face, the wall's length and the firing
// direction out of the front side.
void SetUpWall(tarnoaction_t& action, const line_t* line) {
  const vertex_t* v1 = line->Vertex1;
  const vertex_t* v2 = line->Vertex2;
  const sector_t* front = line->FrontSector;
  // The emitter is kept by key, not by pointer, and Fire looks it up again for each missile. Key 0
  // records that none was spawned.
  const mobj_t* emitter = TZ_SpawnMissileWall(Middle(v1->x, v2->x), Middle(v1->y, v2->y),
                                              Middle(front->FloorHeight, front->CeilingHeight));
  TZ_SetActionInt32(action, EMITTER, emitter ? static_cast<int32_t>(emitter->key) : 0);
  const double dx = line->dx / 65536.0, dy = line->dy / 65536.0;
  TZ_SetActionInt32(action, LENGTH, static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy))));
  // The front side lies to the right of the way from Vertex1 to Vertex2, hence the quarter turn
  // back: a wall running east fires south.
  TZ_SetActionInt32(action, FIRINGANGLE, static_cast<int32_t>(R_PointToAngle2(v1->x, v1->y, v2->x, v2->y) - ANG90));
  // Level time is not below -1, so the first ShotDue after the setup succeeds at once.
  TZ_SetActionInt32(action, NEXTSHOT, -1);
  TZ_SetActionByte(action, INITIALISED, 1);
}

// Whether a second has passed since the last shot; then the next is due in one.
bool ShotDue(tarnoaction_t& action) {
  if (leveltime < TZ_ActionInt32(action, NEXTSHOT)) return false;
  TZ_SetActionInt32(action, NEXTSHOT, leveltime + SHOTPERIOD);
  return true;
}

// One missile from a random segment of the wall and a random band between
// the planes (upper, lower; no band: their middle), flying out of the front
// side in a random spread.
void Fire(const tarnoaction_t& action, const line_t* line, fixed_t upper, fixed_t lower, bool seeking) {
  const vertex_t* v1 = line->Vertex1;
  const vertex_t* v2 = line->Vertex2;
  fixed_t x = Middle(v1->x, v2->x), y = Middle(v1->y, v2->y), z = Middle(upper, lower);
  // Segments are about 128 units long: a length of 200 gives 2, while one below 64 gives 0 and
  // keeps the wall's midpoint.
  const int32_t segments = (TZ_ActionInt32(action, LENGTH) + 64) / 128;
  if (segments >= 1) {
    // One draw serves both coordinates, which keeps the point on the wall.
    const int32_t g = P_SeededRandom() % segments;
    x = Blend(v1->x, v2->x, g, segments);
    y = Blend(v1->y, v2->y, g, segments);
  }
  const int32_t bands = Bands(upper, lower);
  if (bands >= 1) z = Blend(upper, lower, P_SeededRandom() % bands, bands);
  // Two statements fix the order of the two draws. Their difference runs from -255 to 255 with
  // small values likeliest, and shifted by 21 it turns the shot by up to about 45 degrees either
  // way; the unsigned cast lets negative turns wrap.
  const int32_t spread = P_Random();
  const int32_t turn = spread - P_Random();
  const angle_t direction = static_cast<angle_t>(TZ_ActionInt32(action, FIRINGANGLE)) + (static_cast<uint32_t>(turn) << 21);
  const fixed_t cosine = FineCosineTable[direction >> ANGLETOFINESHIFT];
  const fixed_t sine = FineSineTable[direction >> ANGLETOFINESHIFT];
  const fixed_t mx = x + MUZZLE * cosine, my = y + MUZZLE * sine;
  mobj_t* missile = seeking ? TZ_SpawnEnemySeekerMissile(mx, my, z) : TZ_SpawnEnemyMissile(mx, my, z);
  if (!missile) return;
  missile->angle = direction;
  missile->target = P_FindMobjFromKey(static_cast<uint32_t>(TZ_ActionInt32(action, EMITTER)));
  const fixed_t speed = mobjinfo[missile->type].Speed;
  missile->momx = FixedMulFloor(speed, cosine);
  missile->momy = FixedMulFloor(speed, sine);
  P_CheckMissileSpawn(missile);
}

// The line of the action; nil (and nothing happens) below 0 or outside the
// level.
line_t* GunLine(int32_t number, const tarnoaction_t& action) {
  const int32_t n = TZ_ActionInt16(action, 40);
  return n < 0 ? nullptr : TZ_ActionLine(number, n);
}

}  // namespace

void TZ_RunFiringWall(int32_t number, tarnoaction_t& action, bool seeking) {
  const line_t* line = GunLine(number, action);
  if (!line || line->BackSector) return;
  // Tested before the setup, so a wall that is already broken spawns no emitter.
  if (line->wallhitpoints <= 0) {
    if (side_t* front = SideOf(line, 0)) ShowBroken(front->MiddleTexture);
    TZ_SetActionFinished(action, 1);
    return;
  }
  if (!TZ_ActionByte(action, INITIALISED)) SetUpWall(action, line);
  if (!ShotDue(action)) return;
  const sector_t* front = line->FrontSector;
  Fire(action, line, front->CeilingHeight, front->FloorHeight, seeking);
}

void TZ_RunClosingGap(int32_t number, tarnoaction_t& action, bool ceiling) {
  const line_t* line = GunLine(number, action);
  if (!line || !line->BackSector) return;
  if (line->wallhitpoints <= 0) {
    for (int32_t s = 0; s < 2; s++)
      if (side_t* side = SideOf(line, s)) ShowBroken(ceiling ? side->TopTexture : side->BottomTexture);
    TZ_SetActionFinished(action, 1);
    return;
  }
  sector_t* back = line->BackSector;
  const sector_t* front = line->FrontSector;
  if (!TZ_ActionByte(action, INITIALISED)) {
    SetUpWall(action, line);
    // The goal is read once, at setup; later moves of the opposite plane do not shift it.
    TZ_SetActionInt32(action, TARGETHEIGHT, ceiling ? back->FloorHeight : back->CeilingHeight);
  }
  const fixed_t target = TZ_ActionInt32(action, TARGETHEIGHT);
  if (!ceiling && back->FloorHeight < target) {
    // The last step is cut to land on the target: from 99 with a target of 100 the floor goes to
    // 100, not 101.
    back->FloorHeight = static_cast<fixed_t>(std::min<int64_t>(int64_t{back->FloorHeight} + GAPSTEP, target));
    P_SectorHeightChanged(back, false);
  } else if (ceiling && back->CeilingHeight > target) {
    back->CeilingHeight = static_cast<fixed_t>(std::max<int64_t>(int64_t{back->CeilingHeight} - GAPSTEP, target));
    P_SectorHeightChanged(back, false);
  }
  if (!ShotDue(action)) return;
  const fixed_t upper = ceiling ? front->CeilingHeight : back->FloorHeight;
  const fixed_t lower = ceiling ? back->CeilingHeight : front->FloorHeight;
  // A face under 32 units holds its fire, yet ShotDue has already moved the timer on, so the next
  // chance comes a full period later.
  if (Bands(upper, lower) < 1) return;
  Fire(action, line, upper, lower, false);
}
