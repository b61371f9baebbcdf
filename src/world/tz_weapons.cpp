/*
 * Builds the ships' weapon states at run time and carries out their shots, the splitting of
 * torpedoes and the plasma bomb. TZ_InitWeaponStates chains a weapon's attack states to a refire
 * state and back to the ready state. The weapon firing actions pass TZ_CheckWeaponRefire first,
 * then settle ammunition, energy or charge, and spawn missiles through
 * TZ_SpawnPlayerMissileOffset. What must last between shots, such as shot times, the energy drain
 * and the side to fire next, is kept in the player record.
 */
#include "world/tz_weapons.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/m_smallmath.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_namedtypes.h"
#include "world/p_3dfloors.h"
#include "world/p_blockiter.h"
#include "world/p_interaction.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_pspr.h"
#include "world/p_sight.h"
#include "world/p_ticker.h"
#include "world/p_spawnmissile.h"
#include "world/tz_helpers.h"
#include "world/tz_walls.h"

// Rows are in slot order and must match those of attacks, as one slot number indexes both. The
// zeros are state numbers that TZ_InitWeaponStates fills in.
weaponinfo_t weaponinfo[9] = {
    {am_noammo, 0, 0, 0, 0, 0, 5, 3, "Neutron Cannons Selected"},
    {am_tarnoshell, 0, 0, 0, 0, 0, 2, 2, "Standard Explosive Projectile Cannons Selected"},
    {am_noammo, 0, 0, 0, 0, 0, 5, 3, "Plasma Spreader Selected"},
    {am_tarnomisl, 0, 0, 0, 0, 0, 20, 18, "Conventional Missiles Selected"},
    {am_tarnonuke, 0, 0, 0, 0, 0, 18, 16, "Neuclear Missiles Selected"},
    {am_tarnotorp, 0, 0, 0, 0, 0, 20, 0, "Phase Torpedoes Selected"},
    {am_noammo, 0, 0, 0, 0, 0, 35, 30, "Gravity Wave Selected"},
    {am_tarnoshell, 0, 0, 0, 0, 0, 2, 2, "Enhanced Explosive Projectile Cannons Selected"},
    {am_tarnoshell, 0, 0, 0, 0, 0, 3, 3, "Super Explosive Projectile Cannons Selected"},
};

int32_t weaponstatecount = 0;

namespace {

constexpr int32_t ENERGYRECHARGEDELAY = 35;
constexpr int32_t DRAINSHOTS = 5;
constexpr fixed_t MUZZLEZRANGE = 32 * FRACUNIT;

// The states one weapon attacks with before its ReFire.
struct attackstep_t {
  // A weapon with one attack state leaves the second entry null; count keeps the state builder
  // from using it.
  actionf_t action[2];
  int32_t count;
};
const attackstep_t attacks[9] = {
    {{A_FireTarnoPlasma}, 1},
    {{A_FireTarnoStandardEPC, A_FireTarnoStandardEPC}, 2},
    {{A_FireTarnoPlasmaSpread}, 1},
    {{A_FireTarnoSeekingMissiles}, 1},
    {{A_FireTarnoNuke}, 1},
    {{A_FireTarnoPhaseTorpedo}, 1},
    {{A_FireTarnoGravityWave}, 1},
    {{A_FireTarnoEnhancedEPC, A_FireTarnoEnhancedEPC}, 2},
    {{A_FireTarnoSuperEPC1, A_FireTarnoSuperEPC2}, 2},
};

// With weaponstatecount this marks the range of weapon states; -1 means that none exist.
int32_t firstweaponstate = -1;

// By upgrade count 0..6.
int32_t UpgradeLevel(int32_t count) {
  // Counts 1 and 2 give level 1, 3 to 5 give level 2, and 6 or more level 3.
  static constexpr int32_t levels[7] = {0, 1, 1, 2, 2, 2, 3};
  return levels[std::clamp(count, 0, 6)];
}

// A plain 1 or -1, not a fixed-point one, so that it can multiply a radius directly.
fixed_t Sign(fixed_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

void Fire(player_t* player, namedtype_t type, int32_t side, int32_t height) {
  TZ_SpawnPlayerMissileOffset(player->mo, Info_NamedType(type), side, height);
}

void Flash(player_t* player) {
  const int32_t offset = P_Random() & 1;
  P_SetPsprite(player, ps_flash, weaponinfo[player->readyweapon].firingstate + offset);
}

// Fires on the side the bit names and flips it: set is left.
void Alternate(player_t* player, uint32_t bit, namedtype_t type, int32_t height) {
  const bool left = player->weaponsides & bit;
  player->weaponsides ^= bit;
  Fire(player, type, left ? -32 : 32, height);
}

// One unit of the weapon's ammunition, when any is left.
bool TakeAmmo(player_t* player) {
  // A null pointer counts as no ammunition left, so callers need not test for it.
  int32_t* ammo = P_AmmoInHand(player);
  if (!ammo || *ammo <= 0) return false;
  (*ammo)--;
  return true;
}

// The refire check, then for the ammunition weapons the flash.
bool StartAmmoShot(player_t* player) {
  // A passed check already records the shot's time and the flash follows, so a shot that then
  // finds no ammunition still shows a flash and uses up the delay.
  if (!TZ_CheckWeaponRefire(player)) return false;
  Flash(player);
  return true;
}

// The refire check and the energy test, then the flash.
bool StartEnergyShot(player_t* player) {
  // At least 2 units of energy are needed. The refire check comes first, so its delay starts even
  // when the energy then falls short.
  if (!TZ_CheckWeaponRefire(player) || player->energy <= 1) return false;
  Flash(player);
  return true;
}

void SpreadL(player_t* player, int32_t side, int32_t height) {
  Fire(player, NT_PLASMASPREADLEFT, side, height);
}
void SpreadR(player_t* player, int32_t side, int32_t height) {
  Fire(player, NT_PLASMASPREADRIGHT, side, height);
}
void Plasma(player_t* player, int32_t side, int32_t height) {
  Fire(player, NT_PLASMA, side, height);
}

void FireEPC(player_t* player, const muzzle_t* pattern, int32_t count, int32_t spread) {
  if (StartAmmoShot(player)) TZ_FireEPCShells(player, pattern, count, spread);
}

}  // namespace

int32_t TZ_NewWeaponState(int32_t duration, actionf_t action) {
  const int32_t n = Info_GetNewState();
  state_t& st = states[n];
  st.sprite = SPR_TNT1;
  st.frame = 0;
  st.tics = duration;
  st.action = action;
  // A new state follows itself. The raise, lower and ready states are left that way and repeat
  // their action each tic; the others get a new successor from TZ_InitWeaponStates.
  st.nextstate = static_cast<uint16_t>(n);
  if (weaponstatecount++ == 0) firstweaponstate = n;
  return n;
}

void TZ_InitWeaponStates() {
  TZ_ForgetWeaponStates();
  for (int32_t slot = 0; slot < NUMWEAPONS; slot++) {
    weaponinfo_t& info = weaponinfo[slot];
    const int32_t flashtics = slot == wp_neutroncannons || slot == wp_plasmaspreader ? 3 : 5;
    // Go by the actions here: the state that raises the weapon is held in deselectstate, the one
    // that lowers it in selectstate.
    info.deselectstate = TZ_NewWeaponState(1, A_RaiseTarnoWeapon);
    info.selectstate = TZ_NewWeaponState(1, A_LowerTarnoWeapon);
    info.bobbingstate = TZ_NewWeaponState(1, A_WeaponReady);
    info.firingstate = TZ_NewWeaponState(flashtics, A_Light1);
    states[info.firingstate].nextstate = S_LIGHTDONE;
    int32_t previous = -1;
    // Runs one turn past the attack count, and that last turn makes the refire state. A weapon
    // with two attacks gets three states, the first of which becomes shootingstate.
    for (int32_t i = 0; i <= attacks[slot].count; i++) {
      const bool refire = i == attacks[slot].count;
      const int32_t n = refire ? TZ_NewWeaponState(info.refiredelay, A_ReFire)
                               : TZ_NewWeaponState(1, attacks[slot].action[i]);
      if (previous < 0) info.shootingstate = n;
      else states[previous].nextstate = static_cast<uint16_t>(n);
      previous = n;
    }
    states[previous].nextstate = static_cast<uint16_t>(info.bobbingstate);
  }
}

// Clears the numbers and the range only; the entries in the state table stay as they are.
void TZ_ForgetWeaponStates() {
  for (weaponinfo_t& info : weaponinfo) info.deselectstate = info.selectstate = info.bobbingstate = info.shootingstate = info.firingstate = 0;
  weaponstatecount = 0;
  firstweaponstate = -1;
}

std::string TZ_WeaponStateName(int32_t state) {
  // Relies on the weapon states having been handed out with consecutive numbers.
  if (firstweaponstate < 0 || state < firstweaponstate || state >= firstweaponstate + weaponstatecount) return "";
  return "S_TARNOWEAPONINFO" + std::to_string(state - firstweaponstate);
}

const char* TZ_WeaponName(int32_t weapon) {
  return weapon >= 0 && weapon < NUMWEAPONS ? weaponinfo[weapon].message : "";
}

bool TZ_CheckWeaponRefire(player_t* player) {
  const weaponinfo_t& info = weaponinfo[player->readyweapon];
  const int32_t delay = P_LocalRuleOn(g_fastweaponrefire) ? info.fastrefiredelay : info.refiredelay;
  // Times are kept per weapon, so one weapon's shot does not hold up another. With a delay of 5
  // and a shot at tic 100, tics 101 to 104 fail and 105 passes and becomes the new time; a second
  // call in the same tic then fails unless the delay is 0.
  int32_t& last = player->weaponvalues[player->readyweapon];
  if (leveltime - last < delay) return false;
  last = leveltime;
  return true;
}

void TZ_DrainEnergy(player_t* player, int32_t amount) {
  player->energyregendelay = ENERGYRECHARGEDELAY;
  // Cost is spread over calls: one unit is paid when the counter has run out, which sets it to 5,
  // and later calls take amount from it. An amount of 2 leaves 3, 1, -1, so one call in four pays;
  // an amount of 3 makes it one in three and 1 one in six.
  if (player->energydrain > 0) {
    player->energydrain -= amount;
    return;
  }
  // Afterburner charge is used up before the ship's energy.
  if (player->afterburner > 0) player->afterburner--;
  else if (player->energy > 0) player->energy--;
  player->energydrain = DRAINSHOTS;
}

void TZ_SpawnPlayerMissileOffset(mobj_t* mo, int32_t type, int32_t side, int32_t height) {
  if (type < 0) return;
  const fixed_t x = mo->x;
  const fixed_t y = mo->y;
  const fixed_t z = mo->z;
  const fixed_t radius = mobjinfo[type].Radius;
  const fixed_t sign = Sign(side);
  // A quarter turn clockwise, so positive sides lie to the ship's right and negative ones to its
  // left.
  const uint32_t right = (mo->angle - ANG90) >> ANGLETOFINESHIFT;
  const uint32_t ahead = mo->angle >> ANGLETOFINESHIFT;
  // The missile's radius is added outward so that its outer edge is what the trace stops at a
  // wall; it is taken off again afterwards. For side -32 and radius 10 the trace goes to -42 and
  // the missile's centre ends at -32 if nothing is in the way.
  const fixed_t s = side * FRACUNIT + sign * radius;
  const fixed_t half = mo->radius / 2;
  fixed_t tx = x + FixedMulFloor(s, FineCosineTable[right]) + FixedMulFloor(half, FineCosineTable[ahead]);
  fixed_t ty = y + FixedMulFloor(s, FineSineTable[right]) + FixedMulFloor(half, FineSineTable[ahead]);
  fixed_t tz = z + height * FRACUNIT;
  TZ_TraceToSolidWall(x, y, z, tx, ty, tz);
  // Muzzles stay within 32 units of the ship's z, so a pattern height of 64 ends up at 32.
  tz = static_cast<fixed_t>(std::clamp<int64_t>(tz, int64_t{z} - MUZZLEZRANGE, int64_t{z} + MUZZLEZRANGE));
  tx -= FixedMulFloor(sign * radius, FineCosineTable[right]);
  ty -= FixedMulFloor(sign * radius, FineSineTable[right]);
  const fixed_t tall = mobjinfo[type].Height;
  // Near the floor the missile is lifted by its own height, and the ceiling test then works with
  // the lifted z.
  if (tz - tall < P_3dFloorHeightAt(tx, ty, tz)) tz += tall;
  if (tz + tall > P_3dCeilingHeightAt(tx, ty, tz)) tz -= tall;
  // The spawn takes its place from the object it is given, so the ship stands at the muzzle for
  // that one call. The fields are written directly, without relinking the ship, and must be put
  // back before anything else looks at it.
  mo->x = tx;
  mo->y = ty;
  mo->z = tz;
  P_SpawnPlayerMissileAtZ(mo, type);
  mo->x = x;
  mo->y = y;
  mo->z = z;
}

void TZ_FireEPCShells(player_t* player, const muzzle_t* pattern, int32_t count, int32_t spread) {
  int32_t* ammo = P_AmmoInHand(player);
  if (!ammo) return;
  int32_t shells = count;
  // Too little ammunition gives a partial volley from the front of the pattern: with one round
  // left, a pattern of four fires its first muzzle only. The order of a pattern's entries
  // therefore matters.
  if (*ammo < count) {
    shells = std::max(*ammo, 0);
    *ammo = 0;
  } else {
    *ammo -= count;
  }
  const int32_t a = std::max(spread, 1);
  for (int32_t i = 0; i < shells; i++) {
    // The offset is the difference of two draws, from -(a - 1) to a - 1: a spread of 3 gives -2 to
    // 2 and 1 gives no scatter, though the random numbers are still drawn. Separate statements fix
    // the order of the draws.
    int32_t dx = P_Random() % a;
    dx -= P_Random() % a;
    int32_t dz = P_Random() % a;
    dz -= P_Random() % a;
    Fire(player, NT_EPCSHELL, pattern[i].side + dx, pattern[i].height + dz);
  }
}

void A_FireTarnoPlasma(mobj_t*, player_t* player, pspdef_t*) {
  if (!StartEnergyShot(player)) return;
  int32_t level = UpgradeLevel(player->neutronpowerups);
  // With 3 units of energy or less an upgraded cannon shoots like one without upgrades.
  const bool fellback = level >= 1 && player->energy <= 3;
  if (fellback) level = 0;
  if (level == 0 && !P_LocalRuleOn(g_vanillalevel1neutroncannon)) {
    TZ_DrainEnergy(player, 2);
    const bool left = player->weaponsides & WS_NEUTRONCANNON;
    player->weaponsides ^= WS_NEUTRONCANNON;
    Plasma(player, left ? -32 : 32, 24);
    return;
  }
  if (level == 0) {
    // Under this rule the cannon shoots both sides on every second pass: the first one just sets
    // the bit, costing no energy, and the next clears it and fires.
    if (!(player->weaponsides & WS_NEUTRONCANNON)) {
      player->weaponsides |= WS_NEUTRONCANNON;
      return;
    }
    player->weaponsides &= ~WS_NEUTRONCANNON;
    TZ_DrainEnergy(player, fellback ? 2 : 3);
    Plasma(player, -32, 0);
    Plasma(player, 32, 0);
    return;
  }
  TZ_DrainEnergy(player, 3);
  // Level 1 fires the two low shots, level 2 adds one in the middle, and level 3 adds one above
  // each side.
  Plasma(player, -32, 0);
  if (level == 3) Plasma(player, -32, 64);
  if (level == 2) Plasma(player, 0, 32);
  Plasma(player, 32, 0);
  if (level == 3) Plasma(player, 32, 64);
}

void A_FireTarnoPlasmaSpread(mobj_t*, player_t* player, pspdef_t*) {
  if (!StartEnergyShot(player)) return;
  // Below 4 units of energy the upgrades are ignored.
  const int32_t level = player->energy < 4 ? 0 : UpgradeLevel(player->spreaderpowerups);
  const bool set = player->weaponsides & WS_PLASMASPREADER;
  switch (level) {
    case 0:
      // Drained before the side bit is looked at, so the pass that fires nothing under the rule
      // below is charged as well.
      TZ_DrainEnergy(player, 1);
      if (P_LocalRuleOn(g_vanillalevel1plasmaspreader)) {
        player->weaponsides ^= WS_PLASMASPREADER;
        if (!set) return;
        SpreadL(player, -32, 0);
        SpreadR(player, 32, 0);
      } else {
        player->weaponsides ^= WS_PLASMASPREADER;
        if (set) SpreadL(player, -32, 24);
        else SpreadR(player, 32, 24);
      }
      return;
    case 1:
      TZ_DrainEnergy(player, 1);
      SpreadL(player, -32, 0);
      SpreadR(player, 32, 0);
      return;
    case 2:
      TZ_DrainEnergy(player, 2);
      SpreadL(player, -32, 0);
      SpreadR(player, 32, 0);
      // The third shot changes sides from one volley to the next, and its type is the opposite of
      // the low shot on that side.
      player->weaponsides ^= WS_PLASMASPREADER;
      if (set) SpreadR(player, -32, 64);
      else SpreadL(player, 32, 64);
      return;
    default:
      TZ_DrainEnergy(player, 3);
      // Both types leave from both sides, with the left one low on the right side and high on the
      // left side.
      SpreadL(player, 32, 0);
      SpreadR(player, 32, 64);
      SpreadR(player, -32, 0);
      SpreadL(player, -32, 64);
      return;
  }
}

void A_FireTarnoStandardEPC(mobj_t*, player_t* player, pspdef_t*) {
  static constexpr muzzle_t pattern[] = {{-32, 0}, {32, 0}};
  FireEPC(player, pattern, 2, 1);
}

void A_FireTarnoEnhancedEPC(mobj_t*, player_t* player, pspdef_t*) {
  static constexpr muzzle_t pattern[] = {{-32, 64}, {32, 64}, {-32, 0}, {32, 0}};
  FireEPC(player, pattern, 4, 2);
}

void A_FireTarnoSuperEPC1(mobj_t*, player_t* player, pspdef_t*) {
  // Six points of a ring around height 32. A_FireTarnoSuperEPC2 has the same ring turned by 30
  // degrees, so its muzzles fall between these.
  static constexpr muzzle_t pattern[] = {{0, 64}, {28, 48}, {28, 16}, {0, 0}, {-28, 16}, {-28, 48}};
  FireEPC(player, pattern, 6, 3);
}

void A_FireTarnoSuperEPC2(mobj_t*, player_t* player, pspdef_t*) {
  static constexpr muzzle_t pattern[] = {{16, 60}, {32, 32}, {16, 4}, {-16, 4}, {-32, 32}, {-16, 60}};
  FireEPC(player, pattern, 6, 3);
}

void A_FireTarnoSeekingMissiles(mobj_t*, player_t* player, pspdef_t*) {
  // The order of the tests matters: ammunition is taken only once the refire check has passed.
  // Each missile costs a unit, so with one left just the left missile flies.
  if (!StartAmmoShot(player) || !TakeAmmo(player)) return;
  Fire(player, NT_SEEKINGMISSILE, -32, 24);
  if (TakeAmmo(player)) Fire(player, NT_SEEKINGMISSILE, 32, 24);
}

void A_FireTarnoNuke(mobj_t*, player_t* player, pspdef_t*) {
  if (StartAmmoShot(player) && TakeAmmo(player)) Alternate(player, WS_NUKE, NT_NUKE, 24);
}

void A_FireTarnoPhaseTorpedo(mobj_t*, player_t* player, pspdef_t*) {
  if (StartAmmoShot(player) && TakeAmmo(player)) Alternate(player, WS_PHASETORPEDO, NT_PHASETORPEDO, 40);
}

void A_FireTarnoGravityWave(mobj_t*, player_t* player, pspdef_t*) {
  if (!TZ_CheckWeaponRefire(player)) return;
  if (player->gravitywavecharge > 0 && player->energy >= p_gravitywaveenergy) {
    player->gravitywavecharge--;
    player->energy -= p_gravitywaveenergy;
    Fire(player, NT_GRAVITYWAVE, 0, 32);
  }
  // Out of charges, whether just now or before, the ship changes to the first owned weapon in slot
  // order. With charges left but too little energy the weapon stays up.
  if (player->gravitywavecharge > 0) return;
  for (int32_t slot = wp_neutroncannons; slot <= wp_phasetorpedoes; slot++)
    if (player->weaponowned[slot]) {
      player->pendingweapon = static_cast<weapontype_t>(slot);
      return;
    }
}

void A_PhaseTorpedoSplit(mobj_t* mo, player_t*, pspdef_t*) {
  // As a binary angle this is about 95 degrees, so the children are pushed sideways and slightly
  // backward from the parent's heading.
  static constexpr angle_t SPLITANGLE = 1133394147;
  if (mo->flags3_ex & MF3_EX_NOPHASETORPEDOSPLIT) return;
  // Set before the children are spawned, so this torpedo splits once; the children carry the flag
  // too and do not split in turn.
  mo->flags3_ex |= MF3_EX_NOPHASETORPEDOSPLIT;
  const int32_t type = Info_NamedType(NT_PHASETORPEDO);
  if (type < 0) return;
  for (const angle_t angle : {mo->angle - SPLITANGLE, mo->angle + SPLITANGLE}) {
    // Starts one tic of the parent's movement ahead of it.
    mobj_t* child = P_SpawnMobj(mo->x + mo->momx, mo->y + mo->momy, mo->z + mo->momz, nullptr, type);
    child->flags3_ex = mo->flags3_ex | MF3_EX_NOPHASETORPEDOSPLIT;
    child->target = mo->target;
    child->tracer = mo->tracer;
    // The push of 1 or 1.25 units a tic comes on top of the parent's momentum, so the children fly
    // along with it while drifting apart.
    const fixed_t push = (P_Random() & 1) ? FRACUNIT * 5 / 4 : FRACUNIT;
    child->momx = mo->momx + FixedMulFloor(push, FineCosineTable[angle >> ANGLETOFINESHIFT]);
    child->momy = mo->momy + FixedMulFloor(push, FineSineTable[angle >> ANGLETOFINESHIFT]);
    const fixed_t lift = (P_Random() & 1) ? FRACUNIT * 5 / 16 : FRACUNIT / 4;
    child->momz = mo->momz - lift;
  }
  // The parent gains the upward speed that the children lose, which parts the three in height.
  mo->momz += (P_Random() & 1) ? FRACUNIT * 5 / 16 : FRACUNIT / 4;
}

void TZ_FireALDSLaser(player_t* player) {
  // Raised only from 0, so that a stronger light already set is kept.
  if (player->extralight == 0) player->extralight = 1;
  Fire(player, NT_ALDSLASER, 0, 32);
}

namespace {

constexpr fixed_t PLASMABOMBRANGE = 2048 * FRACUNIT;
constexpr int32_t PLASMABOMBDAMAGE = 50;
constexpr int32_t PLASMABOMBDELAY = 8;

// These two hand the list and the ship to the block iterator's callback and are set only while
// TZ_PlasmaBombReach runs, so its calls must not nest.
std::vector<mobj_t*>* reached = nullptr;
const mobj_t* bomber = nullptr;

bool CollectReached(mobj_t* mo) {
  // Returning true goes on to the next object; players are left out, and so is whatever cannot be
  // shot.
  if (mo->player || !(mo->flags & MF_SHOOTABLE)) return true;
  if (P_AproxDistance(mo->x - bomber->x, mo->y - bomber->y) <= PLASMABOMBRANGE) reached->push_back(mo);
  return true;
}

fixed_t Saturated(int64_t v) { return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void TZ_PlasmaBombReach(const mobj_t* ship, std::vector<mobj_t*>& found) {
  found.clear();
  // The square merely selects cells, whose corners reach beyond the range; CollectReached then
  // tests the distance of each object.
  const fixed_t box[4] = {Saturated(int64_t{ship->y} + PLASMABOMBRANGE), Saturated(int64_t{ship->y} - PLASMABOMBRANGE),
                          Saturated(int64_t{ship->x} - PLASMABOMBRANGE), Saturated(int64_t{ship->x} + PLASMABOMBRANGE)};
  const blockrange_t cells = P_BlockRangeOfBox(box);
  reached = &found;
  bomber = ship;
  for (int32_t column = cells.left; column <= cells.right; column++)
    for (int32_t row = cells.bottom; row <= cells.top; row++) P_IterateBlockThings(column, row, CollectReached);
  reached = nullptr;
  bomber = nullptr;
}

void TZ_UsePlasmaBomb(player_t* player) {
  mobj_t* ship = player->mo;
  if (!ship || player->plasmabombs <= 0 || player->plasmabombdelay != 0) return;
  player->plasmabombdelay = PLASMABOMBDELAY;
  // Gathered first: the damage may kill, spawn and move objects between cells.
  std::vector<mobj_t*> found;
  TZ_PlasmaBombReach(ship, found);
  for (mobj_t* mo : found)
    if (P_CheckSight(ship, mo)) P_DamageMobj(mo, ship, ship, PLASMABOMBDAMAGE);
  TZ_SpawnSoundSource(ship->x, ship->y, "tarno/SndPlasmaBomb");
  // The bomb is used up even if nothing was in reach or in sight.
  player->plasmabombs--;
}
