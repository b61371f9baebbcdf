/*
 * Runs chains of explosions whose state lives in the action record, so a chain carries on from run
 * to run without other storage. Each run asks BurstDue whether to fire. If so, BurstPoint converts
 * the stored game point, Explode spawns at scattered places around it, and EndBurst moves the
 * point, restarts the countdown and takes one burst off. The offsets come from a layout table,
 * which lets the chains share these steps.
 */
#include "world/tz_explosions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/tz_actionparams.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"

namespace {

// Offsets of a chain's values in its record; -1: the kind has none.
struct chainlayout_t {
  // The perburst value is 16 bits wide and the others 32, so the countdown starts two bytes after
  // it.
  int32_t bursts, x, y, height, xstep, ystep, zstep, interval, spread, perburst, countdown;
};
constexpr chainlayout_t SILENTCHAIN = {40, 44, 48, 52, 56, 60, -1, 64, 68, 72, 74};
constexpr chainlayout_t CLIMBINGCHAIN = {40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 78};
constexpr chainlayout_t DAMAGINGCHAIN = {44, 48, 52, 56, 60, 64, -1, 68, 72, -1, 76};
constexpr int32_t DAMAGE = 40;

struct point_t {
  fixed_t x, y, z;
};

// Whether a burst goes off this run: none left finishes the action, a
// running countdown counts down.
bool BurstDue(tarnoaction_t& action, const chainlayout_t& l) {
  // Tested before the countdown, so the run after the last burst finishes the action without
  // waiting out the interval. With an interval of 5, five runs count down and the sixth fires.
  if (TZ_ActionInt32(action, l.bursts) <= 0) {
    TZ_SetActionFinished(action, 1);
    return false;
  }
  const int32_t countdown = TZ_ActionInt32(action, l.countdown);
  if (countdown <= 0) return true;
  TZ_SetActionInt32(action, l.countdown, countdown - 1);
  return false;
}

point_t BurstPoint(const tarnoaction_t& action, const chainlayout_t& l) {
  const int32_t x = TZ_ActionInt32(action, l.x);
  return {TZ_GamePointX(x), TZ_GamePointY(x, TZ_ActionInt32(action, l.y)), TZ_GameHeight(TZ_ActionInt32(action, l.height))};
}

fixed_t Scatter(int32_t spread) {
  // Separate statements fix the order of the two draws. Their difference spans -255 to 255 and 512
  // is 1/128 unit, so a spread of 64 shifts a coordinate by up to 127.5 units either way.
  const int32_t a = P_Random();
  const int32_t offset = a - P_Random();
  return static_cast<fixed_t>(static_cast<uint32_t>(spread) * static_cast<uint32_t>(offset) * 512u);
}

mobj_t* Explode(const point_t& at, int32_t spread) {
  const fixed_t x = at.x + Scatter(spread);
  const fixed_t y = at.y + Scatter(spread);
  const fixed_t z = at.z + Scatter(spread);
  return TZ_SpawnBigExplosion(x, y, z);
}

void Advance(tarnoaction_t& action, int32_t at, int32_t step) {
  // A negative offset marks a step the layout lacks; the sum below is unsigned so that it wraps.
  if (step < 0) return;
  TZ_SetActionInt32(action, at,
                    static_cast<int32_t>(static_cast<uint32_t>(TZ_ActionInt32(action, at)) +
                                         static_cast<uint32_t>(TZ_ActionInt32(action, step))));
}

// The game point moves on by the steps; the countdown starts again.
void EndBurst(tarnoaction_t& action, const chainlayout_t& l) {
  Advance(action, l.x, l.xstep);
  Advance(action, l.y, l.ystep);
  Advance(action, l.height, l.zstep);
  TZ_SetActionInt32(action, l.countdown, TZ_ActionInt32(action, l.interval));
  TZ_SetActionInt32(action, l.bursts, TZ_ActionInt32(action, l.bursts) - 1);
}

int64_t Distance(const mobj_t* ship, const point_t& at) {
  // Widened to 64 bits because the difference of two coordinates may not fit in 32. The result is
  // the largest axis distance in whole units, so the reach is a cube, not a sphere.
  const int64_t dx = std::abs(int64_t{ship->x} - at.x) / FRACUNIT;
  const int64_t dy = std::abs(int64_t{ship->y} - at.y) / FRACUNIT;
  const int64_t dz = std::abs(int64_t{ship->z} - at.z) / FRACUNIT;
  return std::max({dx, dy, dz});
}

// Ships within three spreads of the burst take a share of the spawn shield
// that falls off with the distance.
void HurtShips(const point_t& at, int32_t damage, int32_t spread) {
  const int64_t reach = int64_t{3} * spread;
  for (int32_t p = 0; p < MAXPLAYERS; p++) {
    mobj_t* ship = players[p].mo;
    if (!playeringame[p] || !ship) continue;
    const int64_t d = Distance(ship, at);
    // Also skips every ship when the spread is zero or less, so the division by reach never meets
    // zero.
    if (d >= reach) continue;
    // With a shield value of 300, damage 60, spread 100 and distance 150 this is 60 * (300 - 150)
    // / 300 = 30.
    const int64_t hurt = int64_t{p_playerspawnshield} * damage / 300 * (reach - d) / reach;
    P_DamageMobj(ship, nullptr, nullptr, static_cast<int32_t>(std::min<int64_t>(hurt, INT32_MAX)));
  }
}

}  // namespace

void TZ_RunExplosionChain(tarnoaction_t& action, bool climbing) {
  const chainlayout_t& l = climbing ? CLIMBINGCHAIN : SILENTCHAIN;
  if (!BurstDue(action, l)) return;
  const point_t at = BurstPoint(action, l);
  const int32_t spread = TZ_ActionInt32(action, l.spread);
  const int32_t count = TZ_ActionInt16(action, l.perburst);
  for (int32_t i = 0; i < count; i++)
    if (mobj_t* mo = Explode(at, spread)) mo->flags3_ex |= MF3_EX_NOSOUND;
  // Read before EndBurst lowers the count: of 4 bursts, those starting with 3 and 1 left sound, so
  // the last one is heard.
  if (TZ_ActionInt32(action, l.bursts) & 1) TZ_SpawnSoundSource(at.x, at.y, "tarno/SndExplode");
  EndBurst(action, l);
}

void TZ_RunDamagingChain(tarnoaction_t& action) {
  const chainlayout_t& l = DAMAGINGCHAIN;
  if (!BurstDue(action, l)) return;
  const point_t at = BurstPoint(action, l);
  const int32_t spread = TZ_ActionInt32(action, l.spread);
  Explode(at, spread);
  EndBurst(action, l);
  // Measures from the point copied before EndBurst moved the record on, which is the burst's
  // centre and not the scattered place of the explosion.
  HurtShips(at, TZ_ActionInt32(action, DAMAGE), spread);
}
