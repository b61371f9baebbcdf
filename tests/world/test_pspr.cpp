// The player's weapon layers: state chains, raising and lowering, the ready
// weapon's bob and trigger, the ammunition fallback and the inherited
// weapon actions.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "weapon_fixture.h"
#include "Base/r_angles.h"
#include "world/p_aim.h"
#include "world/p_pspr.h"

namespace {

// State actions are plain function pointers and can carry no test data, so the count lives in a
// global. It outlasts a test, so a test that reads it must set it to zero first.
int32_t actioncalls = 0;
void CountCall(mobj_t*, player_t*, pspdef_t*) { actioncalls++; }
// Clears the weapon layer from within the P_SetPsprite call that is running this action, so the
// outer call finds its layer gone when the action returns.
void SwitchOff(mobj_t*, player_t* player, pspdef_t*) { P_SetPsprite(player, ps_weapon, 0); }

TEST_F(TWeaponTest, SetPspriteRunsZeroTicChains) {
  actioncalls = 0;
  // The chain is built from its end, because NewState takes the index of the state that follows.
  const int32_t last = NewState(4, 0);
  const int32_t middle = NewState(0, last, CountCall);
  // The middle state sets misc2 and leaves misc1 at zero, the first state does the reverse. The
  // final 5 and 7 units show that a zero leaves the coordinate as an earlier state set it.
  states[middle].misc2 = 7;
  const int32_t first = NewState(0, middle, CountCall);
  states[first].misc1 = 5;
  P_SetPsprite(player, ps_weapon, first);
  const pspdef_t& psp = player->psprites[ps_weapon];
  EXPECT_EQ(psp.state, &states[last]);
  EXPECT_EQ(psp.tics, 4);
  EXPECT_EQ(psp.sx, 5 * U);
  EXPECT_EQ(psp.sy, 7 * U);
  // First and middle each ran their action once inside the single call, and the chain rested at
  // the first state with tics.
  EXPECT_EQ(actioncalls, 2);

  // This state does name a next one, but its action has cleared the layer. The outer call must
  // stop there and not walk on to the last state.
  P_SetPsprite(player, ps_weapon, NewState(0, last, SwitchOff));
  EXPECT_EQ(psp.state, nullptr);
  P_SetPsprite(player, ps_weapon, last);
  P_SetPsprite(player, ps_weapon, 0);
  EXPECT_EQ(psp.state, nullptr);
}

TEST_F(TWeaponTest, SetPspriteStopsAtBadStatesAndLoops) {
  TCapturePrint print;
  const int32_t loop = NewState(0, 0);
  // A state's index is known once NewState returns, so the link to itself is made afterwards.
  states[loop].nextstate = static_cast<uint16_t>(loop);
  // A state of zero tics that leads to itself would keep the call running forever. It has to give
  // up, clear the layer and warn.
  P_SetPsprite(player, ps_flash, loop);
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
  // numstates is the first index past the table, the smallest one that must be refused.
  P_SetPsprite(player, ps_flash, numstates);
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
  EXPECT_EQ(print.Text(), "I_Warning: P_SetPsprite(): Endless zero-tic loop at state " + std::to_string(loop) +
                              "\r\nI_Warning: P_SetPsprite(): Unknown state " + std::to_string(numstates) + "\r\n");
}

TEST_F(TWeaponTest, RunWeaponLayersCountsDownAndCarriesTheFlash) {
  // A count of -1 marks a state that is not counted down.
  const int32_t next = NewState(-1, 0);
  const int32_t timed = NewState(2, next);
  const int32_t forever = NewState(-1, 0);
  P_SetPsprite(player, ps_weapon, timed);
  P_SetPsprite(player, ps_flash, forever);
  // Set by hand on the weapon layer alone, so that the same values on the flash layer can have
  // come from P_RunWeaponLayers.
  player->psprites[ps_weapon].sx = 3 * U;
  player->psprites[ps_weapon].sy = 40 * U;
  // The timed state has 2 tics: this run leaves one and the state stays, the next run reaches zero
  // and moves on.
  P_RunWeaponLayers(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[timed]);
  EXPECT_EQ(player->psprites[ps_flash].tics, -1);
  EXPECT_EQ(player->psprites[ps_flash].sx, 3 * U);
  EXPECT_EQ(player->psprites[ps_flash].sy, 40 * U);
  P_RunWeaponLayers(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[next]);
  EXPECT_EQ(player->psprites[ps_flash].state, &states[forever]);
}

TEST_F(TWeaponTest, RaiseAndLowerMoveTwelveUnitsATic) {
  const int32_t raise = NewState(1, 0, A_Raise);
  // Linked to itself with one tic, the state repeats A_Raise on each run until the action itself
  // changes the state.
  states[raise].nextstate = static_cast<uint16_t>(raise);
  player->readyweapon = wp_neutroncannons;
  player->psprites[ps_weapon].sy = WEAPONBOTTOM;
  // Setting the state runs A_Raise at once, so 12 units are covered before the first
  // P_RunWeaponLayers. That is why the count of steps starts at 1.
  P_SetPsprite(player, ps_weapon, raise);
  int32_t tics = 1;
  // The limit of 20 ends the loop should the weapon fail to reach the top.
  for (; player->psprites[ps_weapon].state == &states[raise] && tics < 20; tics++) {
    EXPECT_EQ(player->psprites[ps_weapon].sy, WEAPONBOTTOM - tics * 12 * U);
    P_RunWeaponLayers(player);
  }
  EXPECT_EQ(tics, 8);  // 96 units in eight steps
  EXPECT_EQ(player->psprites[ps_weapon].sy, WEAPONTOP);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[weaponinfo[0].bobbingstate]);

  const int32_t lower = NewState(1, 0, A_Lower);
  states[lower].nextstate = static_cast<uint16_t>(lower);
  // `off` expects the layer cleared and `raised` expects the pending weapon in hand. With neither,
  // as for the dead player, the weapon must wait at the bottom in its lowering state.
  const struct {
    playerstate_t state;
    int32_t health;
    bool off;
    bool raised;
  } cases[] = {{PST_DEAD, 0, false, false}, {PST_LIVE, 0, true, false}, {PST_LIVE, 100, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    player->playerstate = c.state;
    player->health = c.health;
    player->readyweapon = wp_neutroncannons;
    player->pendingweapon = wp_nuke;
    player->psprites[ps_weapon].sy = WEAPONTOP;
    P_SetPsprite(player, ps_weapon, lower);
    // The first step is taken by P_SetPsprite, so seven runs complete the 96 units. The other five
    // show what follows: the dead player's weapon stays put, and the nuke is ready sooner than the
    // eight steps that a raise of 12 units a tic would need.
    for (int32_t i = 0; i < 12; i++) P_RunWeaponLayers(player);
    const pspdef_t& psp = player->psprites[ps_weapon];
    if (c.off) EXPECT_EQ(psp.state, nullptr);
    if (c.raised) {
      EXPECT_EQ(player->readyweapon, wp_nuke);
      EXPECT_EQ(player->pendingweapon, wp_nochange);
      EXPECT_EQ(psp.state, &states[weaponinfo[wp_nuke].bobbingstate]);
    }
    if (!c.off && !c.raised) {
      EXPECT_EQ(psp.state, &states[lower]);
      EXPECT_EQ(psp.sy, WEAPONBOTTOM);
    }
  }
}

TEST_F(TWeaponTest, GameWeaponsComeUpAtOnceAndGoDownOnDeath) {
  player->readyweapon = wp_phasetorpedoes;
  P_InitWeaponLayers(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[weaponinfo[wp_phasetorpedoes].bobbingstate]);
  EXPECT_EQ(player->psprites[ps_flash].state, nullptr);
  EXPECT_EQ(player->pendingweapon, wp_nochange);
  EXPECT_EQ(player->psprites[ps_weapon].sy, WEAPONTOP);  // bobbing, already ready

  player->playerstate = PST_DEAD;
  player->health = 0;
  // Lowering goes through the entry called selectstate. While the player is dead the layer stays
  // in that state, however often it is run.
  P_LowerWeapon(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[weaponinfo[wp_phasetorpedoes].selectstate]);
  P_RunWeaponLayers(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, &states[weaponinfo[wp_phasetorpedoes].selectstate]);
  // Health is still 0, so with the player marked live the next run takes the weapon off the
  // screen, as in the second case of the lowering test.
  player->playerstate = PST_LIVE;
  P_RunWeaponLayers(player);
  EXPECT_EQ(player->psprites[ps_weapon].state, nullptr);
}

TEST_F(TWeaponTest, ReadyWeaponBobs) {
  // Tic 16 gives the fine angle 128 * 16 = 2048, a quarter of the 8192 steps of a circle. The sine
  // is then at its peak and the cosine next to zero.
  leveltime = 16;
  player->bob = 8 * U;
  player->readyweapon = wp_neutroncannons;
  P_SetPsprite(player, ps_weapon, weaponinfo[0].bobbingstate);
  // One unit plus 8 times the table's cosine of -25: 65536 - 200. The sine table peaks at 65535,
  // not 65536, so sy is 32 units plus 8 * 65535, or 2097152 + 524280.
  EXPECT_EQ(player->psprites[ps_weapon].sx, 65336);
  EXPECT_EQ(player->psprites[ps_weapon].sy, 2621432);
}

// Setting the bobbing state runs the ready action at once, so each P_SetPsprite here stands for
// one look at the trigger.
TEST_F(TWeaponTest, HeldAttackRefiresOnlyWeaponsThatAllowIt) {
  const struct {
    weapontype_t weapon;
    bool fires;
  } cases[] = {{wp_nuke, false}, {wp_gravitywave, false}, {wp_neutroncannons, true}, {wp_phasetorpedoes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.weapon));
    player->readyweapon = c.weapon;
    // Ammunition is in stock, so a nuke that does not fire is held back by the trigger rule and
    // not by an empty store.
    player->ammo[am_tarnonuke] = player->ammo[am_tarnotorp] = 5;
    player->cmd.buttons = BT_ATTACK;
    // Button down and attackdown set together mean that the trigger was already held on the tic
    // before.
    player->attackdown = 1;
    P_SetPsprite(player, ps_weapon, weaponinfo[c.weapon].bobbingstate);
    const state_t* after = player->psprites[ps_weapon].state;
    // Leaving the bobbing state is the sign that the weapon fired.
    EXPECT_EQ(after != &states[weaponinfo[c.weapon].bobbingstate], c.fires);
    // Released, then pressed: every weapon fires.
    player->cmd.buttons = 0;
    // With the button up, the ready action clears attackdown, which makes the next press count as
    // a new one.
    P_SetPsprite(player, ps_weapon, weaponinfo[c.weapon].bobbingstate);
    EXPECT_EQ(player->attackdown, 0);
    player->cmd.buttons = BT_ATTACK;
    // Cannons and torpedoes have just fired above. Time moves on so that a delay counted from that
    // shot cannot hold back this one.
    leveltime += 100;
    P_SetPsprite(player, ps_weapon, weaponinfo[c.weapon].bobbingstate);
    EXPECT_NE(player->psprites[ps_weapon].state, &states[weaponinfo[c.weapon].bobbingstate]);
    EXPECT_EQ(mo->state, S_PLAY_ATK1);
  }
}

TEST_F(TWeaponTest, EnsureAmmoFallsBackToAWeaponThatCanFire) {
  // The rows fix the order of the fallback: torpedoes, nuke, missiles, spreader, cannons. A weapon
  // is passed over when it is not owned or has no ammunition, and a cannon power-up puts the
  // cannons before the spreader. The energy rows mark the limit: 30 is enough for the gravity
  // wave, 29 is not.
  const struct {
    const char* what;
    weapontype_t inhand;
    int32_t energy;
    int32_t shells, missiles, torpedoes, nukes;
    std::vector<weapontype_t> owned;
    int32_t cannonpowerups;
    bool enough;
    // The weapon that must be in hand after a fallback. Where the ammunition was enough it stays
    // wp_nochange and the ready weapon is compared with `inhand`.
    weapontype_t pending;
  } cases[] = {
      {"cannons never lack", wp_neutroncannons, 0, 0, 0, 0, 0, {}, 0, true, wp_nochange},
      {"spreader never lacks", wp_plasmaspreader, 0, 0, 0, 0, 0, {}, 0, true, wp_nochange},
      {"gravity wave energy", wp_gravitywave, 30, 0, 0, 0, 0, {}, 0, true, wp_nochange},
      {"gravity wave short", wp_gravitywave, 29, 0, 0, 0, 0, {}, 0, false, wp_neutroncannons},
      {"two missiles", wp_seekingmissiles, 0, 0, 2, 0, 0, {}, 0, true, wp_nochange},
      {"one missile", wp_seekingmissiles, 0, 0, 1, 0, 0, {wp_seekingmissiles}, 0, false, wp_seekingmissiles},
      {"torpedoes first", wp_standardepc, 0, 0, 5, 5, 5, {wp_seekingmissiles, wp_nuke, wp_phasetorpedoes}, 0, false,
       wp_phasetorpedoes},
      {"unowned torpedoes", wp_standardepc, 0, 0, 5, 5, 5, {wp_seekingmissiles, wp_nuke}, 0, false, wp_nuke},
      {"empty nukes", wp_standardepc, 0, 0, 5, 0, 0, {wp_seekingmissiles, wp_nuke}, 0, false, wp_seekingmissiles},
      {"spreader", wp_standardepc, 0, 0, 0, 0, 0, {wp_plasmaspreader}, 0, false, wp_plasmaspreader},
      {"cannon power-up", wp_standardepc, 0, 0, 0, 0, 0, {wp_plasmaspreader}, 1, false, wp_neutroncannons},
      {"nothing else", wp_superepc, 0, 0, 0, 0, 0, {}, 0, false, wp_neutroncannons},
      {"shells left", wp_enchancedepc, 0, 1, 0, 0, 0, {}, 0, true, wp_nochange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one player, so what an earlier row owned has to be cleared.
    for (int32_t& owned : player->weaponowned) owned = 0;
    for (weapontype_t w : c.owned) player->weaponowned[w] = 1;
    player->readyweapon = c.inhand;
    player->pendingweapon = wp_nochange;
    player->energy = c.energy;
    player->ammo[am_tarnoshell] = c.shells;
    player->ammo[am_tarnomisl] = c.missiles;
    player->ammo[am_tarnotorp] = c.torpedoes;
    player->ammo[am_tarnonuke] = c.nukes;
    player->neutronpowerups = c.cannonpowerups;
    // With the layer empty beforehand, the bobbing state checked below must have been set by this
    // call.
    player->psprites[ps_weapon].state = nullptr;
    EXPECT_EQ(P_EnsureAmmo(player), c.enough);
    // The game's weapons go down and the fallback comes up within the call.
    EXPECT_EQ(player->pendingweapon, wp_nochange);
    EXPECT_EQ(int(player->readyweapon), int(c.enough ? c.inhand : c.pending));
    if (!c.enough) EXPECT_EQ(player->psprites[ps_weapon].state, &states[weaponinfo[c.pending].bobbingstate]);
  }
}

// Adds shootable targets and a record of damage to the weapon fixture, for actions that look for
// something to hit.
class TInheritedWeaponTest : public TWeaponTest {
 protected:
  // Makes a new type for each target, so its flags and height change no other object. The height
  // of 200 units leaves a tall area for an aim to find.
  mobj_t* Target(fixed_t x, fixed_t y) {
    const int32_t type = NewType("Target");
    mobjinfo[type].Flags = MF_SOLID | MF_SHOOTABLE;
    mobjinfo[type].Height = 200 * U;
    return Spawn(type, ONFLOORZ, x, y);
  }
  TDamageLog log;
};

// The player stands at (256, 256) and turns by one of two rules. A target 1 unit aside at 40 units
// is about 1.4 degrees off, so he turns the fixed 4.5 degrees (ANG90 / 20) and passes it. At 12
// units aside it is about 16.7 degrees off, more than that step, and he snaps to about 4.3 degrees
// (ANG90 / 21) short of it.
TEST_F(TInheritedWeaponTest, SawTurnsTowardItsTargetABitATic) {
  const struct {
    fixed_t y;  // of the target 40 units ahead
    bool snaps;
  } cases[] = {{256 * U + 1 * U, false}, {256 * U + 12 * U, true}, {256 * U - 12 * U, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    mobj_t* target = Target(296 * U, c.y);
    mo->angle = 0;
    // A hit sets this flag, so it is cleared to show that this case's attack set it again.
    mo->flags &= ~MF_JUSTATTACKED;
    A_Saw(mo, player, &player->psprites[ps_weapon]);
    const angle_t toward = R_PointToAngle2(mo->x, mo->y, target->x, target->y);
    const bool left = c.y > 256 * U;
    if (!c.snaps) EXPECT_EQ(mo->angle, ANG90 / 20);
    else EXPECT_EQ(mo->angle, left ? toward - ANG90 / 21 : toward + ANG90 / 21);
    EXPECT_TRUE(mo->flags & MF_JUSTATTACKED);
    // Removes the target, so that the next case finds its own and the last part finds none.
    P_SetMobjState(target, S_NULL);
  }
  // Nothing in reach: no turn.
  mo->angle = 0;
  mo->flags &= ~MF_JUSTATTACKED;
  A_Saw(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(mo->angle, 0u);
  EXPECT_FALSE(mo->flags & MF_JUSTATTACKED);
}

TEST_F(TInheritedWeaponTest, BfgSprayHitsWhatEachAimFinds) {
  const int32_t extra = MT_EXTRABFG;
  mobj_t* target = Target(400 * U, 256 * U);
  // Read before the spray, so the check at the end uses the height the target had when it was hit.
  const fixed_t height = target->height;
  mobj_t* ball = Spawn(projectiles[0], 128 * U, 300 * U, 256 * U);
  // The ball's target is its shooter. The spray aims from him and names him as inflictor and
  // source, though the ball itself is elsewhere.
  ball->target = mo;
  ball->angle = 0;
  A_BFGSpray(ball, nullptr, nullptr);
  ASSERT_FALSE(log.hits.empty());
  // The spray sends out 40 aims in a fan, and one target cannot fill the whole fan. Each aim that
  // does find it adds one hit and one extra object.
  EXPECT_LT(log.hits.size(), 40u);
  EXPECT_EQ(OfType(extra).size(), log.hits.size());
  for (const auto& hit : log.hits) {
    EXPECT_EQ(hit.target, target);
    EXPECT_EQ(hit.inflictor, mo);
    EXPECT_EQ(hit.source, mo);
    // A hit adds up 15 rolls of 1 to 8, hence 15 to 120.
    EXPECT_GE(hit.damage, 15);
    EXPECT_LE(hit.damage, 120);
  }
  EXPECT_EQ(OfType(extra)[0]->z, target->z + height / 4);
}

// P_HitscanSlope leaves its result in the global bulletslope. With nothing to aim at it comes from
// the player's look, and a target in the line of fire takes precedence.
TEST_F(TInheritedWeaponTest, HitscanSlopeFallsBackToTheLook) {
  // Whatever this machine's mouse setting: demos and peers carry none.
  player->look = 173;
  for (bool mouse : {true, false}) {
    use_mouse = mouse;
    P_HitscanSlope(mo);
    // 4096 is a sixteenth of a unit, and must be the same for both mouse settings.
    EXPECT_EQ(bulletslope, 4096);
  }
  use_mouse = true;
  Target(400 * U, 256 * U);
  P_HitscanSlope(mo);
  EXPECT_NE(bulletslope, 4096);
}

TEST_F(TInheritedWeaponTest, GunsUseTheirAmmunitionAndLight) {
  player->readyweapon = wp_standardepc;
  player->ammo[am_tarnoshell] = 10;
  A_FirePistol(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(player->ammo[am_tarnoshell], 9);
  EXPECT_EQ(mo->state, S_PLAY_ATK2);
  EXPECT_EQ(player->psprites[ps_flash].state, &states[weaponinfo[wp_standardepc].firingstate]);
  // The double-barrelled action takes two shells, so 9 become 7.
  A_FireShotgun2(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(player->ammo[am_tarnoshell], 7);
  player->ammo[am_tarnoshell] = 0;
  // The shots above left the player in an attack state. Back in S_PLAY, the check below can show
  // that an empty gun changes nothing.
  P_SetMobjState(mo, S_PLAY);
  A_FireCGun(mo, player, &player->psprites[ps_weapon]);
  EXPECT_EQ(mo->state, S_PLAY);
  // Energy weapons have no count to take from.
  player->readyweapon = wp_neutroncannons;
  // No result is checked: the call has to get through without a count to lower.
  A_FireShotgun(mo, player, &player->psprites[ps_weapon]);
  // The first pair spells out the type for the whole list. Zero comes after two, so the test sees
  // it written and not just left over.
  for (auto [light, value] : {std::pair<actionf_t, int32_t>{A_Light2, 2}, {A_Light0, 0}, {A_Light1, 1}}) {
    light(mo, player, nullptr);
    EXPECT_EQ(player->extralight, value);
  }
  // Run by a map object, the weapon actions do nothing.
  A_WeaponReady(mo, nullptr, nullptr);
  A_Lower(mo, nullptr, nullptr);
  A_FirePistol(mo, nullptr, nullptr);
}

}  // namespace

namespace {

// The standard weapon stays in hand for all three actions, and all three take shells: the ready
// weapon decides the kind of ammunition, the action decides how much.
TEST_F(TInheritedWeaponTest, MissileGunsSpendTheirAmmunition) {
  const struct {
    actionf_t action;
    int32_t type;
    int32_t spent;
  } cases[] = {{A_FireMissile, MT_ROCKET, 1}, {A_FireBFG, MT_BFG, 40}, {A_FirePlasma, MT_PLASMA, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    player->readyweapon = wp_standardepc;
    player->ammo[am_tarnoshell] = 100;
    // The plasma's second flash is the cannon's attack: it must not refire.
    player->weaponvalues[wp_standardepc] = leveltime;
    c.action(mo, player, &player->psprites[ps_weapon]);
    EXPECT_EQ(player->ammo[am_tarnoshell], 100 - c.spent);
    // The three missile types differ, so the count of one is not raised by the cases before it.
    EXPECT_EQ(OfType(c.type).size(), 1u);
  }
}

// The target is 40 units ahead and 6 to the left, so facing it needs a real turn from angle 0.
TEST_F(TInheritedWeaponTest, PunchHitsHarderWithStrengthAndFacesTheTarget) {
  mobj_t* target = Target(296 * U, 262 * U);
  for (bool strong : {false, true}) {
    SCOPED_TRACE(strong);
    log.hits.clear();
    player->powers[pw_strength] = strong ? 1 : 0;
    mo->angle = 0;
    A_Punch(mo, player, &player->psprites[ps_weapon]);
    ASSERT_EQ(log.hits.size(), 1u);
    // Damage is a roll of 1 to 10 times this unit: 2 to 20 without strength, 20 to 200 with it.
    const int32_t unit = strong ? 20 : 2;
    EXPECT_EQ(log.hits[0].damage % unit, 0);
    EXPECT_LE(log.hits[0].damage, 10 * unit);
    EXPECT_EQ(mo->angle, R_PointToAngle2(mo->x, mo->y, target->x, target->y));
  }
}

}  // namespace
