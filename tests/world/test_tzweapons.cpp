// The game's weapons: their appended states, the refire delays, the energy
// drain, the muzzles and patterns of every fire action, the torpedo's split,
// the laser and the plasma bomb.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "two_rooms.h"
#include "weapon_fixture.h"
#include "world/p_pspr.h"
#include "world/tz_helpers.h"

namespace {

using shots_t = std::vector<shot_t>;

// A slot takes four states for raising, lowering, ready and flash, then its attacks and one refire
// state. With one attack that is 6, so slot 1 starts at 1042 + 6 = 1048; with two it is 7, so slot
// 2 starts at 1055. Code that relies on state numbers breaks if a slot grows or the order changes.
TEST_F(TWeaponTest, WeaponStatesAreAppendedSlotBySlot) {
  // The weapon states start directly behind the built-in ones, so the first number below is
  // NUMSTATES itself.
  EXPECT_EQ(weaponinfo[0].deselectstate, NUMSTATES);
  const struct {
    int32_t slot;
    int32_t up;
    int32_t attacks;  // before the ReFire
    int32_t flashtics;
  } cases[] = {{0, 1042, 1, 3}, {1, 1048, 2, 5}, {2, 1055, 1, 3}, {3, 1061, 1, 5}, {4, 1067, 1, 5},
               {5, 1073, 1, 5}, {6, 1079, 1, 5}, {7, 1085, 2, 5}, {8, 1092, 2, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const weaponinfo_t& w = weaponinfo[c.slot];
    EXPECT_EQ(w.deselectstate, c.up);
    EXPECT_EQ(w.selectstate, c.up + 1);
    EXPECT_EQ(w.bobbingstate, c.up + 2);
    EXPECT_EQ(w.firingstate, c.up + 3);
    EXPECT_EQ(w.shootingstate, c.up + 4);
    EXPECT_EQ(states[w.deselectstate].action, A_RaiseTarnoWeapon);
    EXPECT_EQ(states[w.selectstate].action, A_LowerTarnoWeapon);
    EXPECT_EQ(states[w.bobbingstate].action, A_WeaponReady);
    EXPECT_EQ(states[w.firingstate].action, A_Light1);
    EXPECT_EQ(states[w.firingstate].tics, c.flashtics);
    EXPECT_EQ(states[w.firingstate].nextstate, S_LIGHTDONE);
    // Raising, lowering and ready loop on themselves; leaving them is up to their actions. The
    // attack states instead run on one by one into the refire state, which leads back to ready.
    for (int32_t n = w.deselectstate; n <= w.bobbingstate; n++) EXPECT_EQ(states[n].nextstate, n);
    for (int32_t i = 0; i < c.attacks; i++) {
      EXPECT_EQ(states[w.shootingstate + i].tics, 1);
      EXPECT_EQ(states[w.shootingstate + i].nextstate, w.shootingstate + i + 1);
    }
    // The refire state lasts as long as the weapon's refire delay, so the state table and the
    // delay must agree.
    const state_t& refire = states[w.shootingstate + c.attacks];
    EXPECT_EQ(refire.action, A_ReFire);
    EXPECT_EQ(refire.tics, w.refiredelay);
    EXPECT_EQ(refire.nextstate, w.bobbingstate);
    for (int32_t n = w.deselectstate; n <= w.shootingstate + c.attacks; n++) {
      EXPECT_EQ(states[n].sprite, 144);
      EXPECT_EQ(states[n].frame, 0);
    }
  }
  // The last slot starts at 1092 and shoots from 1096; its two attacks are followed by the refire
  // state 1098, the last one appended.
  EXPECT_EQ(weaponinfo[8].shootingstate + 2, 1098);
  EXPECT_EQ(states[1096].action, A_FireTarnoSuperEPC1);
  EXPECT_EQ(states[1097].action, A_FireTarnoSuperEPC2);
  // Names are numbered from the first appended state: 1098 - 1042 = 56. A number on either side of
  // the range gives an empty name.
  EXPECT_EQ(TZ_WeaponStateName(1042), "S_TARNOWEAPONINFO0");
  EXPECT_EQ(TZ_WeaponStateName(1098), "S_TARNOWEAPONINFO56");
  EXPECT_EQ(TZ_WeaponStateName(1099), "");
  EXPECT_EQ(TZ_WeaponStateName(1041), "");
  EXPECT_STREQ(TZ_WeaponName(4), "Neuclear Missiles Selected");
  EXPECT_STREQ(TZ_WeaponName(7), "Enhanced Explosive Projectile Cannons Selected");
  EXPECT_STREQ(TZ_WeaponName(9), "");
}

// The delay is 5 tics, or 3 with fast refire. That setting counts just in a local game that is no
// demo: playback and network games keep 5 so that the same input gives the same shots.
TEST_F(TWeaponTest, HeldAttackFiresOnceEveryRefireDelay) {
  const struct {
    bool fast;
    bool demo;
    bool net;
    std::vector<int32_t> times;
  } cases[] = {
      {false, false, false, {0, 5, 10}},
      {true, false, false, {0, 3, 6, 9}},
      {true, true, false, {0, 5, 10}},  // demos record no refire setting
      {true, false, true, {0, 5, 10}},  // nor does the network set-up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fast << c.demo << c.net);
    ClearShots();
    g_fastweaponrefire = c.fast;
    demoplayback = c.demo;
    config_netgame = c.net;
    player->readyweapon = wp_neutroncannons;
    player->energy = 1000;
    // Moves past the delay left by the case before, which would otherwise hold back the first
    // shot.
    leveltime += 100;
    const int32_t start = leveltime;
    player->cmd.buttons = BT_ATTACK;
    // Entering the ready state runs its action at once, and with the attack button down that
    // fires. The first shot is therefore there before the loop and counts as time 0.
    P_SetPsprite(player, ps_weapon, weaponinfo[0].bobbingstate);
    std::vector<int32_t> times;
    size_t fired = 0;
    for (int32_t tic = 0; tic < 12; tic++) {
      // Shots are looked for before the time moves on, so one fired while the layers ran is noted
      // on the next pass with the level time at which it was fired.
      if (Shots().size() > fired) times.push_back(leveltime - start);
      fired = Shots().size();
      leveltime++;
      P_RunWeaponLayers(player);
    }
    EXPECT_EQ(times, c.times);
  }
}

TEST_F(TWeaponTest, RefireTimeIsSpentEvenWithoutEnergy) {
  player->readyweapon = wp_neutroncannons;
  // One point of energy is too little for a shot, yet the attempt stores the level time. A player
  // without energy thus waits 5 tics between attempts as well, with no flash.
  player->energy = 1;
  A_FireTarnoPlasma(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(player->weaponvalues[0], leveltime);
  EXPECT_TRUE(Shots().empty());
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
  leveltime += 4;
  EXPECT_FALSE(TZ_CheckWeaponRefire(player));
  leveltime += 1;
  EXPECT_TRUE(TZ_CheckWeaponRefire(player));
}

// The counter falls by the amount drained, and a call that finds it at zero or below takes a point
// and starts it again at 5. With amount 2 it goes 5, 3, 1, -1, 5, so the fifth call takes the next
// point. Points come from the afterburner reserve first, and from energy once that is empty.
TEST_F(TWeaponTest, DrainTakesAPointEveryFewShots) {
  player->afterburner = 3;
  player->energy = 50;
  const int32_t counters[] = {5, 3, 1, -1, 5};
  const int32_t reserves[] = {2, 2, 2, 2, 1};
  for (int32_t i = 0; i < 5; i++) {
    // Cleared before the call to show that draining restarts the regeneration delay even when no
    // point is taken.
    player->energyregendelay = 0;
    TZ_DrainEnergy(player, 2);
    EXPECT_EQ(player->energydrain, counters[i]) << i;
    EXPECT_EQ(player->afterburner, reserves[i]) << i;
    EXPECT_EQ(player->energyregendelay, 35);
  }
  EXPECT_EQ(player->energy, 50);
  player->afterburner = 0;
  player->energydrain = 0;
  TZ_DrainEnergy(player, 2);
  EXPECT_EQ(player->energy, 49);
  // With reserve and energy both at 0 the drain still runs, but energy must not go negative.
  player->energy = 0;
  player->energydrain = 0;
  TZ_DrainEnergy(player, 2);
  EXPECT_EQ(player->energy, 0);
}

TEST_F(TWeaponTest, MuzzlePointSitsBesideTheShip) {
  const int32_t type = projectiles[0];
  const fixed_t x = mo->x, y = mo->y, z = mo->z;
  TZ_SpawnPlayerMissileOffset(mo, type, 32, 0);
  ASSERT_EQ(OfType(type).size(), 1u);
  const mobj_t* shot = OfType(type)[0];
  // The ship faces east, so 32 units to its right is south: -2096920 is about -32.0 units in y,
  // and 525080 about 8.0 units ahead in x. The values are exact so that a change in rounding or
  // table use shows up.
  EXPECT_EQ(shot->x - x, 525080);
  EXPECT_EQ(shot->y - y, -2096920);
  EXPECT_EQ(shot->z, z);
  // The ship must stand where it was after the shot; a position left changed would make later
  // muzzles drift.
  EXPECT_EQ(mo->x, x);
  EXPECT_EQ(mo->y, y);
  EXPECT_EQ(mo->z, z);
  // Heights past 32 units are held to 32; a muzzle below the floor is lifted.
  TZ_SpawnPlayerMissileOffset(mo, type, 0, 64);
  ASSERT_EQ(OfType(type).size(), 2u);
  EXPECT_EQ(OfType(type)[1]->z, z + 32 * U);
  mo->z = 4 * U;
  TZ_SpawnPlayerMissileOffset(mo, type, 0, 0);
  ASSERT_EQ(OfType(type).size(), 3u);
  EXPECT_EQ(OfType(type)[2]->z, 12 * U);
  // A missing projectile type, -1, spawns nothing and leaves the count at 3.
  TZ_SpawnPlayerMissileOffset(mo, -1, 0, 0);
  EXPECT_EQ(OfType(type).size(), 3u);
}

// One fire action from a prepared ship.
struct firecase_t {
  const char* what;
  // Index into weaponinfo, from which the flash states and the kind of ammunition are taken.
  int32_t weapon;
  actionf_t action;
  int32_t powerups;    // of the cannon or spreader
  int32_t energy;
  uint32_t sides;      // the alternation bits before
  int32_t ammo;        // of the weapon's kind
  bool vanilla;        // the weapon's vanilla level-1 key
  // The expected missiles in firing order, as type, sideways offset and height; a positive offset
  // is to the ship's right.
  shots_t shots;
  int32_t drain;       // energy drain amount; -1 none
  uint32_t sidesafter;
  int32_t ammoafter;
  bool flash;
};

const char* const P = "MT_TARNOPLASMA";
const char* const L = "MT_TARNOPLASMASPREADLEFT";
const char* const R = "MT_TARNOPLASMASPREADRIGHT";
const char* const S = "MT_TARNOEPCSHELL";
const char* const M = "MT_TARNOSEEKINGMISSILE";
const char* const N = "MT_TARNONUKE";
const char* const T = "MT_TARNOPHASETORPEDO";

// A clear side bit fires right and sets it, a set one fires left and clears it: 1 for the cannon,
// 8 for the spreader, 2 for the nuke and 4 for the torpedo. The rows with 0, 1, 3 and 6 powerups
// show the four cannon and spreader patterns; at 6 powerups but 3 energy both fall back to the
// single shot. The vanilla form fires a pair when the bit is set and otherwise just sets it.
TEST_F(TWeaponTest, FireActionsShootTheirPatterns) {
  const firecase_t cases[] = {
      {"cannon 0 right", 0, A_FireTarnoPlasma, 0, 100, 0, 0, false, {{P, 32, 24}}, 2, 1, 0, true},
      {"cannon 0 left", 0, A_FireTarnoPlasma, 0, 100, 1, 0, false, {{P, -32, 24}}, 2, 0, 0, true},
      {"cannon 1", 0, A_FireTarnoPlasma, 1, 100, 0, 0, false, {{P, -32, 0}, {P, 32, 0}}, 3, 0, 0, true},
      {"cannon 2", 0, A_FireTarnoPlasma, 3, 100, 0, 0, false, {{P, -32, 0}, {P, 0, 32}, {P, 32, 0}}, 3, 0, 0, true},
      {"cannon 3", 0, A_FireTarnoPlasma, 6, 100, 0, 0, false,
       {{P, -32, 0}, {P, -32, 32}, {P, 32, 0}, {P, 32, 32}}, 3, 0, 0, true},
      {"cannon 3 low energy", 0, A_FireTarnoPlasma, 6, 3, 0, 0, false, {{P, 32, 24}}, 2, 1, 0, true},
      {"cannon no energy", 0, A_FireTarnoPlasma, 0, 1, 0, 0, false, {}, -1, 0, 0, false},
      {"vanilla cannon pair", 0, A_FireTarnoPlasma, 0, 100, 1, 0, true, {{P, -32, 0}, {P, 32, 0}}, 3, 0, 0, true},
      {"vanilla cannon wait", 0, A_FireTarnoPlasma, 0, 100, 0, 0, true, {}, -1, 1, 0, true},
      {"vanilla cannon fallen back", 0, A_FireTarnoPlasma, 6, 3, 1, 0, true, {{P, -32, 0}, {P, 32, 0}}, 2, 0, 0,
       true},
      {"spreader 0 right", 2, A_FireTarnoPlasmaSpread, 0, 100, 0, 0, false, {{R, 32, 24}}, 1, 8, 0, true},
      {"spreader 0 left", 2, A_FireTarnoPlasmaSpread, 0, 100, 8, 0, false, {{L, -32, 24}}, 1, 0, 0, true},
      {"spreader 1", 2, A_FireTarnoPlasmaSpread, 1, 100, 0, 0, false, {{L, -32, 0}, {R, 32, 0}}, 1, 0, 0, true},
      {"spreader 2 clear", 2, A_FireTarnoPlasmaSpread, 3, 100, 0, 0, false, {{L, -32, 0}, {R, 32, 0}, {L, 32, 32}},
       2, 8, 0, true},
      {"spreader 2 set", 2, A_FireTarnoPlasmaSpread, 3, 100, 8, 0, false, {{L, -32, 0}, {R, 32, 0}, {R, -32, 32}},
       2, 0, 0, true},
      {"spreader 3", 2, A_FireTarnoPlasmaSpread, 6, 100, 0, 0, false,
       {{L, 32, 0}, {R, 32, 32}, {R, -32, 0}, {L, -32, 32}}, 3, 0, 0, true},
      {"spreader 3 low energy", 2, A_FireTarnoPlasmaSpread, 6, 3, 0, 0, false, {{R, 32, 24}}, 1, 8, 0, true},
      {"vanilla spreader pair", 2, A_FireTarnoPlasmaSpread, 0, 100, 8, 0, true, {{L, -32, 0}, {R, 32, 0}}, 1, 0, 0,
       true},
      {"vanilla spreader wait", 2, A_FireTarnoPlasmaSpread, 0, 100, 0, 0, true, {}, 1, 8, 0, true},
      {"standard EPC", 1, A_FireTarnoStandardEPC, 0, 100, 0, 10, false, {{S, -32, 0}, {S, 32, 0}}, -1, 0, 8, true},
      {"standard EPC last shell", 1, A_FireTarnoStandardEPC, 0, 100, 0, 1, false, {{S, -32, 0}}, -1, 0, 0, true},
      {"standard EPC empty", 1, A_FireTarnoStandardEPC, 0, 100, 0, 0, false, {}, -1, 0, 0, true},
      {"missiles", 3, A_FireTarnoSeekingMissiles, 0, 100, 0, 5, false, {{M, -32, 24}, {M, 32, 24}}, -1, 0, 3, true},
      {"last missile", 3, A_FireTarnoSeekingMissiles, 0, 100, 0, 1, false, {{M, -32, 24}}, -1, 0, 0, true},
      {"nuke right", 4, A_FireTarnoNuke, 0, 100, 0, 2, false, {{N, 32, 24}}, -1, 2, 1, true},
      {"nuke left", 4, A_FireTarnoNuke, 0, 100, 2, 2, false, {{N, -32, 24}}, -1, 0, 1, true},
      {"nuke empty", 4, A_FireTarnoNuke, 0, 100, 2, 0, false, {}, -1, 2, 0, true},
      {"torpedo right", 5, A_FireTarnoPhaseTorpedo, 0, 100, 0, 2, false, {{T, 32, 32}}, -1, 4, 1, true},
      {"torpedo left", 5, A_FireTarnoPhaseTorpedo, 0, 100, 4, 2, false, {{T, -32, 32}}, -1, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearShots();
    // The actions are called directly but still check the refire delay, so the time must be past
    // it.
    leveltime += 100;
    player->readyweapon = static_cast<weapontype_t>(c.weapon);
    // Both counts are set, as the case's action reads the one of its own weapon.
    player->neutronpowerups = player->spreaderpowerups = c.powerups;
    player->energy = c.energy;
    player->weaponsides = c.sides;
    // Starting at 10 keeps the counter above zero through the largest drain, 3, so the difference
    // gives the amount drained. Near zero it would start again and hide it.
    player->energydrain = 10;
    player->afterburner = 0;
    const int32_t kind = weaponinfo[c.weapon].ammo;
    // Energy weapons have no kind of ammunition, and their value lies outside the array; the test
    // guards the write here and the read below.
    if (kind < NUMAMMO) player->ammo[kind] = c.ammo;
    g_vanillalevel1neutroncannon = g_vanillalevel1plasmaspreader = c.vanilla;
    // A flash from the case before would otherwise pass for one of this case.
    player->psprites[ps_flash].state = nullptr;
    c.action(mo, player, &player->psprites[ps_weapon]);
    EXPECT_EQ(Shots(), c.shots);
    EXPECT_EQ(player->energydrain, c.drain < 0 ? 10 : 10 - c.drain);
    EXPECT_EQ(player->weaponsides, c.sidesafter);
    if (kind < NUMAMMO) EXPECT_EQ(player->ammo[kind], c.ammoafter);
    const state_t* flash = player->psprites[ps_flash].state;
    if (!c.flash) {
      EXPECT_EQ(flash, nullptr);
    } else {
      const int32_t first = weaponinfo[c.weapon].firingstate;
      ASSERT_NE(flash, nullptr);
      // Either of two neighbouring states is accepted, so the check does not depend on which of
      // them the action picked.
      EXPECT_TRUE(flash == &states[first] || flash == &states[first + 1]);
    }
  }
}

TEST_F(TWeaponTest, VanillaCannonFormIsOffInDemosAndNetworkGames) {
  g_vanillalevel1neutroncannon = true;
  player->readyweapon = wp_neutroncannons;
  for (bool* flag : {&demorecording, &config_netgame}) {
    ClearShots();
    *flag = true;
    // With the bit clear the vanilla form would fire nothing and wait. The single shot to the
    // right therefore proves that the ordinary form is used.
    player->weaponsides = 0;
    player->energy = 100;
    player->energydrain = 10;
    leveltime += 100;  // past the refire delay
    A_FireTarnoPlasma(mo, player, &player->psprites[ps_weapon]);
    *flag = false;
    EXPECT_EQ(Shots(), (shots_t{{P, 32, 24}}));
  }
}

// A shell costs one round: the enhanced cannon takes 4 of 20, and either super cannon action takes
// 6, so a full super attack needs 12. The positions vary with the random draws, so only the number
// of shells and the height limit are compared.
TEST_F(TWeaponTest, EPCPatternsJitterWithinTheirSpread) {
  const struct {
    weapontype_t weapon;
    actionf_t action;
    int32_t count;
    int32_t spread;
  } cases[] = {{wp_enchancedepc, A_FireTarnoEnhancedEPC, 4, 2},
               {wp_superepc, A_FireTarnoSuperEPC1, 6, 3},
               {wp_superepc, A_FireTarnoSuperEPC2, 6, 3}};
  for (const auto& c : cases) {
    ClearShots();
    leveltime += 100;
    player->readyweapon = c.weapon;
    player->ammo[am_tarnoshell] = 20;
    c.action(mo, player, &player->psprites[ps_weapon]);
    const shots_t shots = Shots();
    ASSERT_EQ(shots.size(), size_t(c.count));
    EXPECT_EQ(player->ammo[am_tarnoshell], 20 - c.count);
    for (const shot_t& s : shots) EXPECT_LE(std::abs(s.height), 32);
  }
  // Each shell draws four times, even with no spread to jitter by.
  M_ResetRandom();
  leveltime += 100;
  player->readyweapon = wp_standardepc;
  player->ammo[am_tarnoshell] = 1;
  static constexpr muzzle_t one[] = {{0, 0}};
  TZ_FireEPCShells(player, one, 1, 1);
  const uint8_t after = P_Random();
  // By hand: four draws, the shell's spawn and its first move.
  M_ResetRandom();
  for (int32_t i = 0; i < 4; i++) P_Random();
  // Spawning draws for itself, so the by-hand sequence spawns a real shell rather than guess how
  // many draws that takes.
  Spawn(projectiles[3], 0);
  P_Random();
  EXPECT_EQ(after, P_Random());
}

TEST_F(TWeaponTest, GravityWaveNeedsItsEnergyAndFallsBackWhenSpent) {
  player->readyweapon = wp_gravitywave;
  player->weaponowned[wp_plasmaspreader] = player->weaponowned[wp_nuke] = 1;
  player->gravitywavecharge = 1;
  // One short of the 30 a wave costs: the charge stays and no other weapon is chosen. Exactly 30
  // is enough and leaves 0.
  player->energy = 29;
  A_FireTarnoGravityWave(mo, player, &player->psprites[ps_weapon]);
  EXPECT_TRUE(Shots().empty());
  EXPECT_EQ(player->gravitywavecharge, 1);
  EXPECT_EQ(player->pendingweapon, wp_nochange);
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
  leveltime += 100;
  player->energy = 30;
  A_FireTarnoGravityWave(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(Shots(), (shots_t{{"MT_TARNOGRAVITYWAVE", 0, 32}}));
  EXPECT_EQ(player->energy, 0);
  EXPECT_EQ(player->gravitywavecharge, 0);
  // Spending the last charge selects another weapon. Both the spreader and the nuke are owned, so
  // this also fixes which comes first.
  EXPECT_EQ(player->pendingweapon, wp_plasmaspreader);
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
}

TEST_F(TWeaponTest, PhaseTorpedoSplitsOnce) {
  const int32_t type = projectiles[6];
  mobj_t* torpedo = Spawn(type, 200 * U, 200 * U, 200 * U);
  torpedo->momx = 10 * U;
  torpedo->momz = 2 * U;
  torpedo->target = mo;
  torpedo->tracer = mo;
  torpedo->flags3_ex |= MF3_EX_NOSOUND;
  // The draws by hand: each child's spawn, push and lift, then the parent's.
  int32_t draws[5];
  // These draws must follow the order in the split itself: spawn, push and lift for one child, the
  // same for the other, then the parent's lift. Changing that order there would swap the values
  // between the pieces.
  M_ResetRandom();
  Spawn(type, 0);
  draws[0] = P_Random();
  draws[1] = P_Random();
  Spawn(type, 0);
  draws[2] = P_Random();
  draws[3] = P_Random();
  draws[4] = P_Random();
  // Clears away the objects spawned for the draws, which are of the same type and would spoil the
  // count of three below.
  ClearShots();
  torpedo = Spawn(type, 200 * U, 200 * U, 200 * U);
  torpedo->momx = 10 * U;
  torpedo->momz = 2 * U;
  torpedo->target = mo;
  torpedo->tracer = mo;
  torpedo->flags3_ex |= MF3_EX_NOSOUND;
  // Spawning the torpedo has drawn as well, so the sequence is reset right before the split.
  M_ResetRandom();
  A_PhaseTorpedoSplit(torpedo, nullptr, nullptr);
  const std::vector<mobj_t*> all = OfType(type);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(torpedo->flags3_ex & MF3_EX_NOPHASETORPEDOSPLIT);
  // An odd draw makes the lift a quarter stronger, 5/16 of a unit instead of 1/4; the push does
  // the same, 1.25 instead of 1.
  const auto lift = [](int32_t draw) { return (draw & 1) ? 5 * U / 16 : U / 4; };
  for (int32_t i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    const mobj_t* child = all[1 + i];
    // A child is one step ahead of the parent's place: 200 + 10 in x and 200 + 2 in z. That z is a
    // whole 202, so the step uses the parent's climb and not the child's own, which is lower by
    // its lift.
    EXPECT_EQ(child->x, 210 * U);
    EXPECT_EQ(child->z, 202 * U);
    // A child keeps the parent's flags and gains the one against splitting; without it the pieces
    // would split in turn without end.
    EXPECT_EQ(child->flags3_ex, MF3_EX_NOSOUND | MF3_EX_NOPHASETORPEDOSPLIT);
    EXPECT_EQ(child->target, mo);
    EXPECT_EQ(child->tracer, mo);
    // Taking off the parent's 10 units in x leaves the push alone, whose length does not depend on
    // the direction it is turned to.
    const double push = std::hypot(double(child->momx - 10 * U), double(child->momy)) / U;
    EXPECT_NEAR(push, (draws[2 * i] & 1) ? 1.25 : 1.0, 0.01);
    // Turned 95 degrees: a little backward, to the right and then the left.
    EXPECT_LT(child->momx, 10 * U);
    EXPECT_EQ(child->momy < 0, i == 0);
    EXPECT_EQ(child->momz, 2 * U - lift(draws[2 * i + 1]));
  }
  // The children sink and the parent rises by its own draw, so the three fly apart in height too.
  EXPECT_EQ(torpedo->momz, 2 * U + lift(draws[4]));
  // Neither the parent nor a child splits a second time, as both now carry the flag.
  A_PhaseTorpedoSplit(torpedo, nullptr, nullptr);
  A_PhaseTorpedoSplit(all[1], nullptr, nullptr);
  EXPECT_EQ(OfType(type).size(), 3u);
}

TEST_F(TWeaponTest, LaserLightsTheShipAndFiresAbove) {
  TZ_FireALDSLaser(player);
  EXPECT_EQ(player->extralight, 1);
  EXPECT_EQ(Shots(), (shots_t{{"MT_ALDSLASER", 0, 32}}));
  // A brighter light already set, such as 2 from a flash, is kept; the laser raises it to 1 but
  // does not lower it.
  player->extralight = 2;
  TZ_FireALDSLaser(player);
  EXPECT_EQ(player->extralight, 2);
}

TEST_F(TWeaponTest, SeekingMissilesSteerForWhatTheShipAimedAt) {
  const int32_t seeker = projectiles[4];
  mobjinfo[seeker].Flags_ex |= MF_EX_SEEKERMISSILE;
  const int32_t target = NewType("Target");
  mobjinfo[target].Flags = MF_SOLID | MF_SHOOTABLE;
  mobjinfo[target].Radius = 64 * U;
  mobjinfo[target].Height = 64 * U;
  // Before the ship's left muzzle, at its height.
  mobj_t* aimed = Spawn(target, 112 * U, 400 * U, 300 * U);
  player->readyweapon = wp_seekingmissiles;
  // A single missile leaves from the left muzzle, so one target in front of that side is enough.
  player->ammo[weaponinfo[wp_seekingmissiles].ammo] = 1;
  A_FireTarnoSeekingMissiles(mo, player, &player->psprites[ps_weapon]);
  ASSERT_EQ(OfType(seeker).size(), 1u);
  for (const mobj_t* missile : OfType(seeker)) EXPECT_EQ(missile->tracer, aimed);
  // Other missiles keep no tracer.
  player->readyweapon = wp_nuke;
  player->ammo[weaponinfo[wp_nuke].ammo] = 5;
  // No time has passed since the missile, so the nuke's delay is its own and not shared with the
  // other weapon.
  A_FireTarnoNuke(mo, player, &player->psprites[ps_weapon]);
  ASSERT_EQ(OfType(projectiles[5]).size(), 1u);
  EXPECT_EQ(OfType(projectiles[5])[0]->tracer, nullptr);
}

TEST_F(TWeaponTest, PlasmaBombHitsWhatTheShipSees) {
  TDamageLog log;
  // The bomb's sound comes from an object of this name, which needs a type before the bomb is
  // used.
  const int32_t source = NewType("AMBIENTSOUND");
  mobjinfo[source].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
  const int32_t target = NewType("Target");
  mobjinfo[target].Flags = MF_SOLID | MF_SHOOTABLE;
  const int32_t scenery = NewType("Scenery");
  mobjinfo[scenery].Flags = MF_SOLID;
  mobj_t* hit = Spawn(target, ONFLOORZ, 400 * U, 400 * U);
  Spawn(scenery, ONFLOORZ, 100 * U, 100 * U);
  mobj_t* other = Spawn(target, ONFLOORZ, 100 * U, 400 * U);
  // Marks a shootable object as a player's. It stands in view like the target, so it can be spared
  // just for that reason; the scenery is spared because it is not shootable.
  other->player = &players[1];
  player->plasmabombs = 2;
  TZ_UsePlasmaBomb(player);
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0].target, hit);
  EXPECT_EQ(log.hits[0].inflictor, mo);
  EXPECT_EQ(log.hits[0].source, mo);
  EXPECT_EQ(log.hits[0].damage, 50);
  EXPECT_EQ(player->plasmabombs, 1);
  // Using a bomb sets a delay of 8. The second call is refused by that delay, and the third, with
  // the delay cleared, by the lack of bombs.
  EXPECT_EQ(player->plasmabombdelay, 8);
  ASSERT_EQ(OfType(source).size(), 1u);
  EXPECT_EQ(OfType(source)[0]->x, mo->x);
  // Not again before the delay has run out, nor without bombs.
  TZ_UsePlasmaBomb(player);
  player->plasmabombdelay = 0;
  player->plasmabombs = 0;
  TZ_UsePlasmaBomb(player);
  EXPECT_EQ(log.hits.size(), 1u);
  // Unties the object from the player before the test ends, since the link was lent for this
  // check.
  other->player = nullptr;
}

}  // namespace

namespace {

// A closed room beside the ship's.
class TPlasmaBombSightTest : public TWeaponTest {
 protected:
  // The second room has floor and ceiling both at 0, so there is no opening to see through at the
  // shared line.
  TMapBuilder Map() override { return TwoRoomsWithNode({0, 512}, {0, 0}); }
};

TEST_F(TPlasmaBombSightTest, ObjectsOutOfSightAreSpared) {
  TDamageLog log;
  // The link is cut before the old ship is removed, and the new one is tied to the player in both
  // directions: the bomb starts from the player and looks from the ship.
  mo->player = nullptr;
  P_SetMobjState(mo, S_NULL);
  mo = Spawn(MT_PLAYER, ONFLOORZ, 128 * U, 128 * U);
  mo->player = player;
  player->mo = mo;
  const int32_t target = NewType("Target");
  mobjinfo[target].Flags = MF_SOLID | MF_SHOOTABLE;
  mobj_t* seen = Spawn(target, ONFLOORZ, 200 * U, 200 * U);
  // Shootable and of the same type as the one that is hit, but beyond the shared line in the
  // closed room, so the sight check alone can spare it.
  Spawn(target, ONFLOORZ, 400 * U, 128 * U);
  player->plasmabombs = 1;
  TZ_UsePlasmaBomb(player);
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0].target, seen);
}

}  // namespace
