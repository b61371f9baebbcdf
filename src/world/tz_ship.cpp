/*
 * Gives a player's ship its behaviour for one tic and its reactions to hitting floors, ceilings
 * and walls. The tic first stores the ship in currentship, because the blockmap callbacks receive
 * just the object they visit, and then sets the radius, the trail, nearby friends and the message
 * sound's position. A dead player's tic ends there with blood, while a living one goes on to the
 * engine sound, timers, target lock, siren and regeneration. The hit functions are entered
 * separately and share the smoke and sound helpers; impactsoundtimer, counted down by the tic,
 * links the two sides.
 */
#include "world/tz_ship.h"

#include <algorithm>
#include <string>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "resources/tz_soundnames.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_namedtypes.h"
#include "world/p_aim.h"
#include "world/p_blockiter.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_sight.h"
#include "world/p_spawneffects.h"
#include "world/p_ticker.h"
#include "world/r_geometry.h"
#include "world/tz_helpers.h"
#include "world/tz_trail.h"
#include "world/tz_weapons.h"

namespace {

constexpr fixed_t U = FRACUNIT;
constexpr fixed_t SHIPRADIUS = 16 * U;
constexpr fixed_t FRIENDRANGE = 512 * U;
constexpr fixed_t FRIENDCLOSE = 256 * U;
constexpr fixed_t SIRENRANGE = 2048 * U;
constexpr fixed_t LOCKRANGE = 1024 * U;
// A 64th of the full circle, 5.625 degrees, to either side of the ship's heading.
constexpr angle_t ALDSSWEEP = 0x100000000ull / 64;
// The sector special in which Regenerate gives the ship nothing.
constexpr int32_t REGENSPECIAL = 11;
// Stands in for a sound whose length cannot be read.
constexpr int32_t UNREADABLETICS = 35;

// The game's sounds by index.
constexpr int32_t SND_SCRAPE = 0;
// The siren, scrape and plane hit numbers give just the sound's length. Their names are spelt out
// where they are played, so the two must be changed together.
constexpr int32_t SND_SIREN = 13;
constexpr int32_t SND_ENGINE = 20;
constexpr int32_t SND_ENGINEAFTER = 21;
constexpr int32_t SND_PLANEHIT = 25;

// The ship whose tic runs, for the blockmap walks.
mobj_t* currentship = nullptr;
fixed_t sirenviewz = 0;

bool InTightPassage(const mobj_t* ship) {
  return (ship->subsector->Sector->gamesectorflags & GSF_TIGHTPASSAGE) != 0;
}

// Every object filed in the cells within reach of the ship, until func
// returns false; whether all were visited.
bool NearShip(const mobj_t* ship, fixed_t reach, TBlockThingFunc func) {
  // A ship at the edge of the map's range keeps its box inside fixed point.
  const auto edge = [](int64_t v) {
    return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // The order is top, bottom, left, right. Cells are walked whole, so func also gets objects
  // beyond the reach and has to measure the distance itself.
  const fixed_t box[4] = {edge(int64_t{ship->y} + reach), edge(int64_t{ship->y} - reach),
                          edge(int64_t{ship->x} - reach), edge(int64_t{ship->x} + reach)};
  const blockrange_t cells = P_BlockRangeOfBox(box);
  for (int32_t column = cells.left; column <= cells.right; column++)
    for (int32_t row = cells.bottom; row <= cells.top; row++)
      if (!P_IterateBlockThings(column, row, func)) return false;
  return true;
}

// An estimate that ignores height: 400 units one way and 200 the other give 500, inside
// FRIENDRANGE.
fixed_t ShipDistance(const mobj_t* mo) { return P_AproxDistance(mo->x - currentship->x, mo->y - currentship->y); }

// Division rounds towards zero, so repeated slowing brings momentum of either sign to rest instead
// of leaving a remainder.
fixed_t Slowed(fixed_t momentum) { return static_cast<fixed_t>(int64_t{momentum} * 15 / 16); }

// A friend near the ship heals and gets out of its way.
bool KeepFriendClear(mobj_t* mo) {
  const mobj_t* ship = currentship;
  if (mo == ship || mo->health <= 0 || !(mo->flags2_ex & MF2_EX_FRIEND)) return true;
  const fixed_t now = ShipDistance(mo);
  if (now > FRIENDRANGE) return true;
  const mobjinfo_t& info = mobjinfo[mo->type];
  if (mo->health < info.SpawnHealth) mo->health++;
  // The last movement of both is projected one step on. A friend already drawing away is merely
  // slowed by a sixteenth; one holding its distance or closing in is steered below.
  const fixed_t next = P_AproxDistance(mo->x - ship->x + (mo->deltax - ship->deltax),
                                       mo->y - ship->y + (mo->deltay - ship->deltay));
  if (next > now) {
    mo->momx = Slowed(mo->momx);
    mo->momy = Slowed(mo->momy);
    mo->momz = Slowed(mo->momz);
    return true;
  }
  const fixed_t speed = info.Speed;
  // This close, the friend is pushed at its full speed on both axes, away from the ship. Equal
  // coordinates count as the positive side, so a friend right on top still moves off.
  if (now <= FRIENDCLOSE) {
    mo->momx = mo->x < ship->x ? -speed : speed;
    mo->momy = mo->y < ship->y ? -speed : speed;
    return true;
  }
  const uint32_t fine = R_PointToAngle2(ship->x, ship->y, mo->x, mo->y) >> ANGLETOFINESHIFT;
  // The friend's own pace is held between half its speed and its speed, then limited to one unit
  // more than the ship moved. With speed 20, a friend that moved 4 is raised to 10, and a ship
  // that moved 6 brings that down to 7.
  const fixed_t own = std::max(std::min(mo->movedxy, speed), speed / 2);
  const fixed_t pace = std::min(ship->movedxy + U, own);
  mo->momx = FixedMulFloor(pace, FineCosineTable[fine]);
  mo->momy = FixedMulFloor(pace, FineSineTable[fine]);
  const fixed_t above = ship->ceilingz - (ship->z + ship->height);
  const fixed_t below = ship->z - ship->floorz;
  // The friend drifts through the ship's height towards the side with more room, gaining half a
  // unit at a time until it moves at 2 units or more.
  if (mo->z < ship->z && above > below && mo->momz < 2 * U) mo->momz += U / 2;
  else if (mo->z > ship->z && below > above && mo->momz > -2 * U) mo->momz -= U / 2;
  return true;
}

// False for a living, counted, hostile monster that can attack and sees the
// ship: the walk stops there.
bool NoThreat(mobj_t* mo) {
  if (mo->health <= 0 || !(mo->flags & MF_COUNTKILL) || (mo->flags2_ex & MF2_EX_FRIEND)) return true;
  const mobjinfo_t& info = mobjinfo[mo->type];
  if (!info.MeleeState && !info.MissileState) return true;
  if (ShipDistance(mo) > SIRENRANGE) return true;
  return !P_CheckSightFromPoint(currentship->x, currentship->y, sirenviewz, mo);
}

// The object kept at the ship's position, spawned when there is none.
mobj_t* Follow(mobj_t*& slot, namedtype_t type, const mobj_t* ship) {
  if (slot && !P_MobjRemoved(slot)) {
    // The map links depend on the position, so the object is taken out before its coordinates
    // change and filed again afterwards.
    P_UnlinkMobjFromMap(slot);
    slot->x = ship->x;
    slot->y = ship->y;
    slot->z = ship->z;
    P_LinkMobjToMap(slot);
    return slot;
  }
  const int32_t number = Info_NamedType(type);
  slot = number < 0 ? nullptr : P_SpawnMobj(ship->x, ship->y, ship->z, nullptr, number);
  return slot;
}

std::string GameSoundName(int32_t index) { return std::string("tarno/") + TZ_SoundResourceNames[index]; }

int32_t SoundTics(int32_t index) {
  const int32_t tics = TZ_GetSoundNumber(index);
  return tics < 0 ? UNREADABLETICS : tics;
}

void BleedWhileDead(const mobj_t* ship) {
  // One tic in 16 bleeds without a draw and the others with a chance of 50 in 256, together about
  // one tic in four.
  if ((leveltime & 15) != 0 && P_Random() >= 50) return;
  const uint32_t fine = P_Random() * 32;
  const fixed_t distance = ((P_Random() & 31) + 16) * U;
  const fixed_t x = ship->x + FixedMulFloor(distance, FineCosineTable[fine]);
  const fixed_t y = ship->y + FixedMulFloor(distance, FineSineTable[fine]);
  mobj_t* splat = TZ_SpawnBloodSplat(x, y, ship->z);
  if (splat) splat->momz = P_Random() * 128 + U / 2;
}

void RunEngineSound(player_t* player, const mobj_t* ship) {
  mobj_t* engine = Follow(player->enginesound, NT_ENGINESOUND, ship);
  if (!engine) return;
  // The count is lowered in the same tic as the start, so a sound of 40 tics restarts after
  // exactly 40. Switching the afterburner changes the sound at the next restart, not in the middle
  // of one.
  if (player->enginesoundtics <= 0) {
    const bool boosted = player->upgrades[up_maneuverjets] > 0 || (player->cmd.buttons2 & BT2_AFTERBURNER);
    const int32_t sound = boosted ? SND_ENGINEAFTER : SND_ENGINE;
    S_StartSoundName(engine, GameSoundName(sound).c_str(), false);
    player->enginesoundtics = SoundTics(sound);
  }
  player->enginesoundtics--;
}

void CountDown(int32_t& timer) {
  if (timer > 0) timer--;
}

mobj_t* AimAt(mobj_t* ship, angle_t angle) {
  P_AimAlongLine(ship, angle, LOCKRANGE);
  return AimLineTarget;
}

void LockOnAndFire(player_t* player, mobj_t* ship) {
  mobj_t* target = AimAt(ship, ship->angle);
  // The time is noted when a lock begins from nothing. Passing straight from one target to another
  // keeps the earlier time, so this must come before locktarget is overwritten.
  if (target && !player->locktarget) player->locktime = leveltime;
  player->locktarget = target;
  if (player->upgrades[up_alds] <= 0 || (leveltime & 3) != 0) return;
  // Targets found by the sideways sweeps are fired at but do not become the lock, which was stored
  // above.
  if (!target) target = AimAt(ship, ship->angle + ALDSSWEEP);
  if (!target) target = AimAt(ship, ship->angle - ALDSSWEEP);
  if (target) TZ_FireALDSLaser(player);
}

void SoundSiren(player_t* player, mobj_t* ship) {
  player->lowshield = player->health < mobjinfo[MT_PLAYER].SpawnHealth / 4;
  if (!player->lowshield) return;
  const int32_t length = TZ_GetSoundNumber(SND_SIREN);
  // The added tic leaves a gap between two sirens and keeps the divisor below from being zero for
  // a sound of length 0.
  const int32_t period = length < 0 ? UNREADABLETICS : length + 1;
  if (leveltime % period != 0) return;
  // NoThreat looks from this height, so it has to be set before the walk. A walk cut short means a
  // threat was found.
  sirenviewz = ship->z + player->viewheight;
  if (!NearShip(ship, SIRENRANGE, NoThreat)) TZ_SpawnSoundSource(ship->x, ship->y, "tarno/SndSiren");
}

void BurnAfterburner(player_t* player) {
  if (!(player->cmd.buttons2 & BT2_AFTERBURNER) || (leveltime & 7) != 0) return;
  if (player->afterburner > 0) player->afterburner--;
  else if (player->energy > 0) player->energy--;
}

void TZ_KeepFriendsClear(const mobj_t* ship) { NearShip(ship, FRIENDRANGE, KeepFriendClear); }

void Regenerate(player_t* player, mobj_t* ship) {
  if ((leveltime & 31) != 0 || ship->subsector->Sector->Special == REGENSPECIAL || player->damagecount > 0) return;
  const int32_t shield = player->health + (player->upgrades[up_rapidshield] > 0 ? 2 : 1);
  // The gain is taken whole or not at all, so a shield above the spawn health is left alone: 150
  // over a limit of 100 stays 150. The player's and the object's health are written together to
  // stay equal.
  if (shield <= mobjinfo[MT_PLAYER].SpawnHealth) player->health = ship->health = shield;
  const bool rapid = player->upgrades[up_rapidenergy] > 0;
  // While the delay runs, energy waits and the rapid upgrade fills the afterburner reserve
  // instead.
  if (player->energyregendelay == 0) {
    const int32_t energy = player->energy + (rapid ? 2 : 1);
    if (energy <= p_playerspawnenergy) player->energy = energy;
  } else if (rapid && player->afterburner < p_playerreserveenergy) {
    player->afterburner++;
  }
}

// The hit sound from the ship: a scrape in a tight passage, else the plane
// hit; no hit sounds again until it has played.
void ImpactSound(player_t* player, mobj_t* ship, bool scrape) {
  if (ship->flags3_ex & MF3_EX_NOSOUND) return;
  S_StartSoundName(ship, scrape ? "tarno/SndScrape" : "tarno/SndPlaneHit", false);
  player->impactsoundtimer = TZ_GetSoundNumber(scrape ? SND_SCRAPE : SND_PLANEHIT);
}

// The two smoke types of impacts; false unless both exist.
bool SmokeTypes(int32_t& first, int32_t& second) {
  first = Info_NamedType(NT_DRONEHITWALLSMOKE1);
  second = Info_NamedType(NT_DRONEHITWALLSMOKE2);
  return first >= 0 && second >= 0;
}

int32_t PickSmoke(int32_t first, int32_t second) { return P_SeededRandom() < 128 ? first : second; }

fixed_t Jitter() {
  // The draws are two statements because C++ does not fix the order in which the operands of one
  // subtraction are evaluated, and swapped draws would flip the sign.
  int32_t jitter = P_SeededRandom();
  jitter -= P_SeededRandom();
  return jitter * 64;
}

// Puffs spread evenly round the ship at the floor or under the ceiling,
// where they fall inside the ship's sector.
void ImpactPuffs(const mobj_t* ship, int32_t count, bool ceiling) {
  int32_t first, second;
  if (!SmokeTypes(first, second)) return;
  const sector_t* sector = ship->subsector->Sector;
  for (int32_t i = 0; i < count; i++) {
    // The product is made in 64 bits because a full circle is 2 to the 32nd. With 8 puffs they
    // stand 45 degrees apart, so number 3 is at 135 degrees from the heading.
    const angle_t angle = ship->angle + static_cast<angle_t>((uint64_t{1} << 32) * i / count);
    const uint32_t fine = angle >> ANGLETOFINESHIFT;
    const fixed_t distance = P_SeededRandom() * 1024 + ship->radius;
    const fixed_t x = ship->x + FixedMulFloor(distance, FineCosineTable[fine]);
    const fixed_t y = ship->y + FixedMulFloor(distance, FineSineTable[fine]);
    if (R_PointInSubSector(x, y)->Sector != sector) continue;
    const fixed_t lift = P_SeededRandom() * 64 + U / 2;
    const int32_t type = PickSmoke(first, second);
    mobj_t* puff = P_SpawnMobj(x, y, ceiling ? ship->ceilingz - 4 * U : ship->floorz + 4 * U, nullptr, type);
    const fixed_t push = P_SeededRandom() * 64;
    puff->momx = ship->deltax + FixedMulFloor(push, FineCosineTable[fine]);
    puff->momy = ship->deltay + FixedMulFloor(push, FineSineTable[fine]);
    puff->momz = ceiling ? -lift : lift;
  }
}

// A hard hit counts 70 and throws 16 puffs, a soft one 35 and 8; false for
// neither.
bool PlaneImpact(player_t* player, mobj_t* ship, bool scrape, bool ceiling) {
  // Speed comes from the distance last moved, not from the momentum. Exactly 4 units is no impact
  // and exactly 8 is still a soft one.
  const fixed_t speed = std::abs(ship->deltaz);
  if (speed <= 4 * U) return false;
  const bool hard = speed > 8 * U;
  ImpactSound(player, ship, scrape);
  player->impactcount += hard ? 70 : 35;
  ImpactPuffs(ship, hard ? 16 : 8, ceiling);
  return true;
}

}  // namespace

void TZ_ClearPlayerTrail(player_t* player) {
  if (playertrail_t* trail = TZ_PlayerTrail(player)) *trail = {};
}

void TZ_PlayerShipThink(player_t* player) {
  mobj_t* ship = player->mo;
  if (!ship) return;
  currentship = ship;
  ship->radius = InTightPassage(ship) ? mobjinfo[MT_PLAYER].Radius : SHIPRADIUS;
  TZ_AddTrailPoint(player);
  TZ_KeepFriendsClear(ship);
  Follow(player->messagesound, NT_MESSAGESOUND, ship);
  // The message sound has been moved by now, so it follows a dead ship too. The lock and the low
  // shield warning are cleared here because the steps that refresh them are skipped.
  if (player->playerstate == PST_DEAD) {
    player->locktarget = nullptr;
    player->lowshield = 0;
    BleedWhileDead(ship);
    return;
  }
  RunEngineSound(player, ship);
  CountDown(player->plasmaflash);
  CountDown(player->impactsoundtimer);
  CountDown(player->weaponchangedelay);
  CountDown(player->floorslidecount);
  LockOnAndFire(player, ship);
  SoundSiren(player, ship);
  BurnAfterburner(player);
  // Counting down before Regenerate lets a delay of 1 run out and energy return in the same tic.
  CountDown(player->energyregendelay);
  Regenerate(player, ship);
}

void TZ_PlayerHitFloor(player_t* player) {
  mobj_t* ship = player->mo;
  // While the last hit sound plays, further floor and ceiling hits are dropped entirely, count and
  // puffs included.
  if (!ship || player->impactsoundtimer > 0) return;
  // A floor impact ends the call, so a ship touching both planes is counted once. A floor hit too
  // soft to count still lets the ceiling be tried.
  if (ship->z <= ship->floorz && P_MobjFloorTerrain(ship) == 0 && PlaneImpact(player, ship, InTightPassage(ship), false))
    return;
  if (ship->z + ship->height >= ship->ceilingz && P_MobjCeilingTerrain(ship) == 0) PlaneImpact(player, ship, true, true);
}

void TZ_PlayerHitWall(player_t* player, fixed_t x, fixed_t y) {
  mobj_t* ship = player->mo;
  if (!ship) return;
  // Wall hits are counted even while a hit sound plays; the timer holds back just the sound.
  player->impactcount++;
  if (player->impactsoundtimer <= 0) ImpactSound(player, ship, InTightPassage(ship));
  int32_t first, second;
  if (!SmokeTypes(first, second) || P_SeededRandom() > 127) return;
  const int32_t type = PickSmoke(first, second);
  // Dividing the height by 256 first keeps the product within fixed point and, for draws up to
  // 255, the smoke below the ship's top.
  const fixed_t z = ship->z + P_SeededRandom() * (ship->height / 256);
  // The smoke starts halfway between the ship's centre and the given point: 100 and 116 give 108.
  // The sum is 64-bit because two large coordinates could overflow.
  const fixed_t midx = static_cast<fixed_t>((int64_t{ship->x} + x) / 2);
  const fixed_t midy = static_cast<fixed_t>((int64_t{ship->y} + y) / 2);
  mobj_t* smoke = P_SpawnMobj(midx, midy, z, nullptr, type);
  smoke->momx = ship->deltax + Jitter();
  smoke->momy = ship->deltay + Jitter();
  smoke->momz = ship->deltaz + Jitter();
}
