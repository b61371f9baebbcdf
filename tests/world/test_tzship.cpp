// The ship's own tic: its size, friends, death, engine, timers, lock-on,
// siren, afterburner and regeneration; wall, floor and ceiling impacts; the
// mission messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Base/tables.h"
#include "ship_fixture.h"
#include "world/p_aim.h"
#include "world/p_patchvalues.h"
#include "world/tz_messages.h"

namespace {

using ShipThink = TShipTest;

// The flag is tested as a bit: with another bit set beside it the ship still takes its type's
// radius of 24 units. Without the flag it has 16.
TEST_F(ShipThink, RadiusFollowsTheTightPassageFlag) {
  for (const int32_t flags : {0, GSF_TIGHTPASSAGE, GSF_TIGHTPASSAGE | 1}) {
    Sectors[0].gamesectorflags = flags;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(mo->radius, flags ? mobjinfo[MT_PLAYER].Radius : 16 * U) << flags;
  }
  // The type's own radius must survive the calls above, since the think may change the ship but
  // not the shared type entry.
  EXPECT_EQ(mobjinfo[MT_PLAYER].Radius, 24 * U);
}

TEST_F(ShipThink, TimersCountDownToZero) {
  // Pointers to members let one loop put each timer through the same steps: 2 goes to 1, then 0,
  // and a third call leaves it at 0. A negative value is not counted at all, so -3 stays.
  int32_t player_t::*const timers[] = {&player_t::plasmaflash, &player_t::impactsoundtimer,
                                       &player_t::weaponchangedelay, &player_t::floorslidecount,
                                       &player_t::energyregendelay};
  for (auto timer : timers) {
    player->*timer = 2;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(player->*timer, 1);
    TZ_PlayerShipThink(player);
    TZ_PlayerShipThink(player);
    EXPECT_EQ(player->*timer, 0);
    player->*timer = -3;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(player->*timer, -3);
    player->*timer = 0;
  }
}

TEST_F(ShipThink, SoundObjectsTravelWithTheShip) {
  leveltime = 1;
  TZ_PlayerShipThink(player);
  mobj_t* engine = player->enginesound;
  mobj_t* message = player->messagesound;
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(Named("ENGINESOUND"), std::vector<mobj_t*>{engine});
  EXPECT_EQ(SoundCount("tarno/SndEngine"), 1);
  // The cruising sound lasts 5 tics, and the tic that starts it already counts one off.
  EXPECT_EQ(player->enginesoundtics, 4);
  // A linked object must leave the map's lists before its place is changed by hand and be linked
  // again afterwards, or the lists would still hold it at the old place.
  P_UnlinkMobjFromMap(mo);
  mo->x = 320 * U;
  mo->y = 100 * U;
  mo->z = 40 * U;
  P_LinkMobjToMap(mo);
  TZ_PlayerShipThink(player);
  for (const mobj_t* follower : {engine, message}) {
    EXPECT_EQ(follower->x, mo->x);
    EXPECT_EQ(follower->y, mo->y);
    EXPECT_EQ(follower->z, mo->z);
    // The sector shows that the followers were linked anew in the east room; copying the
    // coordinates alone would leave them in the old one.
    EXPECT_EQ(follower->subsector->Sector, &Sectors[1]);
  }
  // The second tic has to reuse both objects. Spawning new ones would leave stray sound objects
  // behind, which the counts below would show.
  EXPECT_EQ(player->enginesound, engine);
  EXPECT_EQ(player->messagesound, message);
  EXPECT_EQ(Named("ENGINESOUND").size(), 1u);
  EXPECT_EQ(Named("MESSAGESOUND").size(), 1u);
}

TEST_F(ShipThink, EngineSoundRestartsWhenItsLengthHasRun) {
  const struct {
    const char* what;
    uint8_t buttons2;
    int32_t jets;
    const char* sound;
    int32_t tics;  // until it starts again
  } cases[] = {
      {"cruising", 0, 0, "tarno/SndEngine", 5},
      {"afterburner", BT2_AFTERBURNER, 0, "tarno/SndEngineAfter", 3},
      {"jets", 0, 10, "tarno/SndEngineAfter", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player->cmd.buttons2 = c.buttons2;
    player->upgrades[up_maneuverjets] = c.jets;
    // A timer at 0 starts the sound in the first tic, whatever the case before left running.
    player->enginesoundtics = 0;
    std::vector<int32_t> starts;
    // One tic more than two lengths is enough to see three starts: cruising runs tics 0 to 10 and
    // starts at 0, 5 and 10.
    for (int32_t tic = 0; tic < 2 * c.tics + 1; tic++) {
      sounds.clear();
      TZ_PlayerShipThink(player);
      if (SoundCount(c.sound)) starts.push_back(tic);
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{0, c.tics, 2 * c.tics}));
  }
  // A length that cannot be read waits 35 tics.
  InstallSounds({});
  // The sound numbers are reset after the sounds have been emptied, so that none found earlier is
  // used again.
  TZ_ResetSoundNumbers();
  player->cmd.buttons2 = 0;
  player->upgrades[up_maneuverjets] = 0;
  player->enginesoundtics = 0;
  TZ_PlayerShipThink(player);
  // The 35 is counted down in the same tic, just as 5 becomes 4 above.
  EXPECT_EQ(player->enginesoundtics, 34);
}

TEST_F(ShipThink, DeadShipBleedsAndDoesNothingElse) {
  const int32_t splat = NewType("MT_BLOODSPLAT");
  mobjinfo[splat].Flags = MF_NOGRAVITY;
  leveltime = 1;
  TZ_PlayerShipThink(player);  // the sound objects' spawns draw too
  // Kept to show further down that a dead ship no longer counts its engine timer.
  const int32_t engine = player->enginesoundtics;
  player->playerstate = PST_DEAD;
  player->locktarget = mo;
  player->lowshield = 1;
  player->plasmaflash = 5;
  // Multiples of 16 let blood out whatever the random draw. The gate for the other tics is tried
  // at the end.
  for (const int32_t time : {0, 16, 32}) {
    SCOPED_TRACE(time);
    leveltime = time;
    // The test takes the same first two draws as the think will and then rewinds. The angle is a
    // fine table index of at most 255 * 32 = 8160, and the distance is 16 to 47 units.
    M_ResetRandom();
    const int32_t angle = P_Random() * 32;
    const int32_t distance = (P_Random() & 31) + 16;
    M_ResetRandom();
    const size_t before = OfType(splat).size();
    TZ_PlayerShipThink(player);
    ASSERT_EQ(OfType(splat).size(), before + 1);
    const mobj_t* blood = OfType(splat).back();
    // The distance is a plain integer and the table entry is fixed point, so an ordinary product
    // is already fixed point.
    EXPECT_EQ(blood->x, mo->x + distance * FineCosineTable[angle]);
    EXPECT_EQ(blood->y, mo->y + distance * FineSineTable[angle]);
    // The momentum takes the draw after the splat's own.
    const int32_t used = P_RandomIndex();
    M_ResetRandom();
    // Replays every draw but the last, so that the next one is the draw that made the momentum. If
    // the think used 4, three are skipped here. The result lies between half a unit and just under
    // one, always upward.
    for (int32_t i = 1; i < used; i++) P_Random();
    EXPECT_EQ(blood->momz, P_Random() * 128 + U / 2);
  }
  // Death drops the lock and the low shield flag, but the timers stand still: the plasma flash
  // keeps its 5.
  EXPECT_EQ(player->locktarget, nullptr);
  EXPECT_EQ(player->lowshield, 0);
  EXPECT_EQ(player->plasmaflash, 5);
  EXPECT_EQ(player->enginesoundtics, engine);
  // Between the sixteenths a draw below 50 lets blood out.
  leveltime = 17;
  for (const uint8_t gate : {49, 50}) {
    // Brings the generator to where the next draw is the gate value, so 49 and 50 try both sides
    // of the limit.
    AdvanceTo(P_Random, gate);
    const size_t before = OfType(splat).size();
    TZ_PlayerShipThink(player);
    EXPECT_EQ(OfType(splat).size(), before + (gate < 50 ? 1 : 0)) << int(gate);
  }
}

TEST_F(ShipThink, AfterburnerBurnsReserveThenEnergy) {
  // One unit burns on every eighth tic while the button is held, from the reserve first and from
  // the energy once that is 0. With both empty nothing goes below 0.
  const struct {
    int32_t time;
    uint8_t buttons2;
    int32_t reserve, energy;
    int32_t reserveafter, energyafter;
  } cases[] = {
      {8, BT2_AFTERBURNER, 2, 50, 1, 50}, {8, BT2_AFTERBURNER, 0, 50, 0, 49}, {8, BT2_AFTERBURNER, 0, 0, 0, 0},
      {9, BT2_AFTERBURNER, 2, 50, 2, 50}, {16, 0, 2, 50, 2, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    // None of these times is a multiple of 32, so regeneration cannot hide what the burner took.
    leveltime = c.time;
    player->cmd.buttons2 = c.buttons2;
    player->afterburner = c.reserve;
    player->energy = c.energy;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(player->afterburner, c.reserveafter);
    EXPECT_EQ(player->energy, c.energyafter);
  }
}

TEST_F(ShipThink, RegenerationEveryThirtySecondTic) {
  // A rapid upgrade gives 2 a step instead of 1, but a step that would pass 100 is left out and
  // not cut short: 99 stays 99 with rapid and reaches 100 without. Special 11 and a running damage
  // count stop shield and energy alike. The delay stops the energy alone, and with rapid energy
  // the reserve then gains 1, up to 3.
  const struct {
    const char* what;
    int32_t time;
    int32_t health, energy, reserve, delay;
    int32_t shield, rapidenergy;
    int16_t special;
    int32_t damagecount;
    int32_t healthafter, energyafter, reserveafter;
  } cases[] = {
      {"plain", 32, 50, 50, 0, 0, 0, 0, 0, 0, 51, 51, 0},
      {"rapid", 64, 50, 50, 0, 0, 10, 10, 0, 0, 52, 52, 0},
      {"rapid at the top", 64, 99, 99, 0, 0, 10, 10, 0, 0, 99, 99, 0},
      {"plain at the top", 64, 99, 99, 0, 0, 0, 0, 0, 0, 100, 100, 0},
      {"full", 64, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0},
      {"off tic", 33, 50, 50, 0, 0, 0, 0, 0, 0, 50, 50, 0},
      {"special 11", 32, 50, 50, 0, 0, 0, 0, 11, 0, 50, 50, 0},
      {"hurt", 32, 50, 50, 0, 0, 0, 0, 0, 5, 50, 50, 0},
      {"delay", 32, 50, 50, 0, 5, 0, 0, 0, 0, 51, 50, 0},
      {"delay, rapid", 32, 50, 50, 1, 5, 0, 10, 0, 0, 51, 50, 2},
      {"delay, rapid, reserve full", 32, 50, 50, 3, 5, 0, 10, 0, 0, 51, 50, 3},
      {"delay ends this tic", 32, 50, 50, 0, 1, 0, 0, 0, 0, 51, 51, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    leveltime = c.time;
    player->health = mo->health = c.health;
    player->energy = c.energy;
    player->afterburner = c.reserve;
    // The delay is counted down before the energy is looked at, so a delay of 1 no longer holds it
    // back in this tic.
    player->energyregendelay = c.delay;
    player->upgrades[up_rapidshield] = c.shield;
    player->upgrades[up_rapidenergy] = c.rapidenergy;
    Sectors[0].Special = c.special;
    player->damagecount = c.damagecount;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(player->health, c.healthafter);
    // The shield lives in the player and in the ship's object, and regeneration must raise both.
    EXPECT_EQ(mo->health, c.healthafter);
    EXPECT_EQ(player->energy, c.energyafter);
    EXPECT_EQ(player->afterburner, c.reserveafter);
  }
  // The table's limits rest on these two values, so a change to either shows up here by name.
  EXPECT_EQ(p_playerspawnenergy, 100);
  EXPECT_EQ(p_playerreserveenergy, 3);
}

// A shootable target ahead of the ship, at its height.
class LockOn : public TShipTest {
 protected:
  void SetUp() override {
    TShipTest::SetUp();
    target = NewType("Target");
    // Without gravity the target stays at the height it is spawned at, in the ship's line.
    mobjinfo[target].Flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY;
    mobjinfo[target].Height = 32 * U;
    laser = NewType("MT_ALDSLASER");
    mobjinfo[laser].Flags = MF_MISSILE | MF_NOGRAVITY | MF_NOBLOCKMAP;
  }
  int32_t target = 0, laser = 0;
};

TEST_F(LockOn, TargetAheadIsLockedFromItsFirstTic) {
  leveltime = 5;
  TZ_PlayerShipThink(player);
  EXPECT_EQ(player->locktarget, nullptr);
  mobj_t* ahead = Spawn(target, 56 * U, 220 * U, 128 * U);
  leveltime = 6;
  TZ_PlayerShipThink(player);
  EXPECT_EQ(player->locktarget, ahead);
  // The lock time is the tic in which the lock began. It stays 6 while the same target is held at
  // tic 7.
  EXPECT_EQ(player->locktime, 6);
  leveltime = 7;
  TZ_PlayerShipThink(player);
  EXPECT_EQ(player->locktime, 6);
  // The null state removes the object, so the ship must let go of its pointer in the next think.
  P_SetMobjState(ahead, S_NULL);
  TZ_PlayerShipThink(player);
  EXPECT_EQ(player->locktarget, nullptr);
}

TEST_F(LockOn, AldsFiresEveryFourthTicAtATargetNearTheLine) {
  const struct {
    const char* what;
    int32_t alds;
    int32_t time;
    double degrees;  // of the target off the ship's line
    int32_t lasers;
  } cases[] = {
      {"ahead", 10, 8, 0, 1},     {"left", 10, 8, 5, 1},      {"right", 10, 8, -5, 1},
      {"off tic", 10, 9, 0, 0},   {"no upgrade", 0, 8, 0, 0}, {"far aside", 10, 8, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // At 300 units, 5 degrees put the target about 26 units aside and 20 degrees about 103. The
    // first is still fired at, the second is not.
    const double a = c.degrees * 3.14159265358979 / 180;
    // Far enough that 5 degrees passes the straight line by more than a radius.
    mobj_t* t = Spawn(target, 56 * U, mo->x + static_cast<fixed_t>(300 * std::cos(a) * U),
                      mo->y + static_cast<fixed_t>(300 * std::sin(a) * U));
    player->upgrades[up_alds] = c.alds;
    leveltime = c.time;
    const size_t before = OfType(laser).size();
    TZ_PlayerShipThink(player);
    // Lasers of earlier cases may still be flying, so the growth is compared and not the total.
    EXPECT_EQ(OfType(laser).size(), before + c.lasers);
    // Removed so that the next case has its own target alone in front of the ship.
    P_SetMobjState(t, S_NULL);
  }
}

// A monster that can attack, 300 units east of the ship in the east room.
class Siren : public LockOn {
 protected:
  void SetUp() override {
    LockOn::SetUp();
    monster = NewType("Monster");
    mobjinfo[monster].Flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
    // Having a missile state is what makes the type count as able to attack. The spoilers below
    // take it away again.
    mobjinfo[monster].MissileState = NewState(-1, 0);
    player->health = mo->health = 24;
    player->damagecount = 10;  // no regeneration
  }
  // Each siren spawns an object of this type, so counting the objects counts the sirens.
  size_t Sirens() const { return Named("AMBIENTSOUND").size(); }
  int32_t monster = 0;
};

TEST_F(Siren, SoundsWhileTheShieldIsLowAndAnAttackerSees) {
  mobj_t* m = Spawn(monster, ONFLOORZ, 400 * U, 128 * U);
  // The siren sounds when the level time is a multiple of its length, 10 here. The shield is low
  // below 25, so 24 sounds and 25 does not.
  const struct {
    const char* what;
    int32_t health;
    int32_t time;
    size_t sirens;
  } cases[] = {
      {"low", 24, 10, 1}, {"low, period", 24, 20, 1}, {"off period", 24, 15, 0}, {"not low", 25, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The ship's object keeps its 24, so the case with 25 also shows that the player's value
    // decides.
    player->health = c.health;
    leveltime = c.time;
    const size_t before = Sirens();
    TZ_PlayerShipThink(player);
    // The flag follows the shield on every tic, also at 15 when no siren is due.
    EXPECT_EQ(player->lowshield, c.health < 25 ? 1 : 0);
    EXPECT_EQ(Sirens(), before + c.sirens);
  }
  // No siren for a friend, a dead monster, one that cannot attack or one
  // that is not counted.
  player->health = 24;
  // Each entry breaks one condition and mends it again when called with false. That way every
  // condition has to silence the siren by itself.
  const std::function<void(bool)> spoilers[] = {
      [m](bool on) { m->flags2_ex = on ? MF2_EX_FRIEND : 0; },
      [m](bool on) { m->health = on ? 0 : 100; },
      [m](bool on) { m->flags = on ? (m->flags & ~MF_COUNTKILL) : (m->flags | MF_COUNTKILL); },
      [this](bool on) { mobjinfo[monster].MissileState = on ? 0 : 1; },
  };
  for (size_t i = 0; i < std::size(spoilers); i++) {
    SCOPED_TRACE(i);
    spoilers[i](true);
    // 30 is a multiple of the length, so only the broken condition can keep the siren quiet.
    leveltime = 30;
    const size_t before = Sirens();
    TZ_PlayerShipThink(player);
    EXPECT_EQ(Sirens(), before);
    spoilers[i](false);
  }
  mobjinfo[monster].MissileState = 0;
  // With the missile state gone, a melee state alone must be enough for an attacker.
  mobjinfo[monster].MeleeState = NewState(-1, 0);
  leveltime = 40;
  const size_t before = Sirens();
  TZ_PlayerShipThink(player);
  EXPECT_EQ(Sirens(), before + 1);
}

TEST_F(Siren, UnreadableLengthGivesAPeriodOf35) {
  Spawn(monster, ONFLOORZ, 400 * U, 128 * U);
  InstallSounds({});
  TZ_ResetSoundNumbers();
  // Time 0 counts as a multiple too. 34 and 35 lie on either side of the first full period.
  for (const int32_t time : {0, 34, 35, 70}) {
    leveltime = time;
    const size_t before = Sirens();
    TZ_PlayerShipThink(player);
    EXPECT_EQ(Sirens(), before + (time % 35 == 0 ? 1 : 0)) << time;
  }
}

// A friend of speed 8 at the case's place and movement, the ship still.
class Friends : public TShipTest {
 protected:
  void SetUp() override {
    TShipTest::SetUp();
    friendly = NewType("Friend");
    mobjinfo[friendly].Flags = MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_FLOAT;
    mobjinfo[friendly].Flags2_ex = MF2_EX_FRIEND;
    mobjinfo[friendly].Speed = 8 * U;
    mobjinfo[friendly].SpawnHealth = 60;
  }
  int32_t friendly = 0;
};

TEST_F(Friends, KeepClearOfTheShip) {
  // Entry 0 of the fine tables is not quite 1 and 0, so the expected momentum is worked out from
  // the tables. Due east still has a small part on y.
  const auto east = [](fixed_t pace) { return FixedMulFloor(pace, FineCosineTable[0]); };
  const auto eastsine = [](fixed_t pace) { return FixedMulFloor(pace, FineSineTable[0]); };
  // Near the ship, a friend moving away loses momentum, 16 to 15, and one coming closer gets its
  // full speed of 8 on each axis, pointing away from the ship. Far off with the ship moving 10,
  // its own last movement is the pace, held between half and full speed: 0 becomes 4, 6 stays and
  // 12 becomes 8. With the ship still, the pace is 1 unit.
  const struct {
    const char* what;
    int32_t x, y;             // units from the ship
    fixed_t deltax, movedxy;  // its last movement
    fixed_t shipmoved;
    fixed_t momx, momy;  // after
  } cases[] = {
      {"receding slows", 100, 0, 4 * U, 4 * U, 0, 15 * U, 15 * U},
      {"close, per axis", 100, -50, -2 * U, 2 * U, 0, 8 * U, -8 * U},
      {"far, at the ship's pace", 300, 0, -6 * U, 6 * U, 0, east(U), eastsine(U)},
      {"far, at its own pace", 300, 0, -6 * U, 6 * U, 10 * U, east(6 * U), eastsine(6 * U)},
      {"far, at least half speed", 300, 0, 0, 0, 10 * U, east(4 * U), eastsine(4 * U)},
      {"far, at most full speed", 300, 0, -12 * U, 12 * U, 10 * U, east(8 * U), eastsine(8 * U)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* f = Spawn(friendly, 64 * U, mo->x + c.x * U, mo->y + c.y * U);
    f->health = 50;
    f->deltax = c.deltax;
    f->movedxy = c.movedxy;
    f->momx = f->momy = 16 * U;
    f->momz = 0;
    mo->movedxy = c.shipmoved;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(f->momx, c.momx);
    EXPECT_EQ(f->momy, c.momy);
    // A think also mends a friend near or far by 1, up to the spawn health of 60 tested below.
    EXPECT_EQ(f->health, 51);
    P_SetMobjState(f, S_NULL);
  }
  // Full health stays; a friend beyond 512 units is left alone.
  mobj_t* f = Spawn(friendly, 64 * U, mo->x + 100 * U, mo->y);
  f->health = 60;
  TZ_PlayerShipThink(player);
  EXPECT_EQ(f->health, 60);
  P_UnlinkMobjFromMap(mo);
  // The friend was 100 units east of the old place, so it is now well beyond 512.
  mo->x = -500 * U;  // out of the map, but the walk still starts at the ship
  P_LinkMobjToMap(mo);
  f->health = 50;
  f->momx = 16 * U;
  TZ_PlayerShipThink(player);
  EXPECT_EQ(f->health, 50);
  EXPECT_EQ(f->momx, 16 * U);
  // At the edge of the map's range the walk's box stays inside fixed point.
  P_UnlinkMobjFromMap(mo);
  // 32700 + 512 is 33212, more than the 32767 whole units that 16.16 fixed point can hold. An
  // unchecked box edge would wrap round and could take in the friend.
  mo->x = mo->y = -32700 * U;
  P_LinkMobjToMap(mo);
  TZ_PlayerShipThink(player);
  EXPECT_EQ(f->health, 50);
}

TEST_F(Friends, FarFriendsRiseOrSinkTowardTheRoomierSide) {
  // A friend on the ship's cramped side is pushed by half a unit a tic toward the roomy side: up
  // from below a low ship, down from above a high one. One already moving that way at 2 units gets
  // no more, and one on the roomy side is left alone.
  const struct {
    fixed_t shipz;
    fixed_t friendz;
    fixed_t momz, after;
  } cases[] = {
      {180 * U, 100 * U, 0, 0},  // more room below the ship: a friend below stays
      {40 * U, 20 * U, 0, U / 2},    {40 * U, 20 * U, 2 * U, 2 * U},
      {180 * U, 200 * U, 0, -U / 2}, {180 * U, 200 * U, -2 * U, -2 * U},
      {40 * U, 60 * U, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    mo->z = c.shipz;
    // 300 units puts it among the far friends; those close by are steered differently.
    mobj_t* f = Spawn(friendly, c.friendz, mo->x + 300 * U, mo->y);
    f->momz = c.momz;
    TZ_PlayerShipThink(player);
    EXPECT_EQ(f->momz, c.after);
    P_SetMobjState(f, S_NULL);
  }
}

using ShipImpacts = TShipTest;

TEST_F(ShipImpacts, WallHitSoundsCountsAndSmokes) {
  // Every hit is counted, even when no sound is made. A sound needs the timer at 0 and a ship that
  // is not silent, and then sets the timer anew. A running timer stays at 3, because the hit does
  // not count it down.
  const struct {
    const char* what;
    int32_t flags;
    bool silent;
    int32_t timer;
    const char* sound;
    int32_t timerafter;
  } cases[] = {
      {"open", 0, false, 0, "tarno/SndPlaneHit", 11},  {"tight", GSF_TIGHTPASSAGE, false, 0, "tarno/SndScrape", 7},
      {"timer runs", 0, false, 3, nullptr, 3},          {"silent ship", 0, true, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sectors[0].gamesectorflags = c.flags;
    mo->flags3_ex = c.silent ? MF3_EX_NOSOUND : 0;
    player->impactsoundtimer = c.timer;
    const int32_t count = player->impactcount;
    sounds.clear();
    TZ_PlayerHitWall(player, mo->x - 40 * U, mo->y);
    EXPECT_EQ(player->impactcount, count + 1);
    EXPECT_EQ(player->impactsoundtimer, c.timerafter);
    // The total is compared as well, so that no other sound can slip in beside the expected one.
    EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
    if (c.sound) EXPECT_EQ(SoundCount(c.sound), 1);
  }
}

TEST_F(ShipImpacts, WallSmokeRisesHalfwayWithTheShipsDrift) {
  mo->deltax = -3 * U;
  // The lift is a draw times a 256th of the ship's height. 64 units make that a quarter unit,
  // which is the step used below.
  mo->height = 64 * U;
  // The pass with smoke comes first, so the one puff found there is sure to be its own.
  for (const bool pass : {true, false}) {
    SCOPED_TRACE(pass);
    // The first seeded position whose draw lets smoke out, or keeps it in.
    int32_t skip = 0;
    M_ResetRandom();
    while ((P_SeededRandom() <= 127) != pass) skip++;
    // The loop has just used the deciding draw, so the next two are the smoke's kind and its lift,
    // in the order the hit takes them.
    const uint8_t kind = P_SeededRandom();
    const uint8_t lift = P_SeededRandom();
    M_ResetRandom();
    // Only the failing draws are skipped. With skip at 2, the hit's own first draw is the third,
    // the one that decided the loop.
    for (int32_t i = 0; i < skip; i++) P_SeededRandom();
    const size_t before = OfType(smoke1).size() + OfType(smoke2).size();
    TZ_PlayerHitWall(player, mo->x - 40 * U, mo->y + 10 * U);
    if (!pass) {
      EXPECT_EQ(OfType(smoke1).size() + OfType(smoke2).size(), before);
      continue;
    }
    const std::vector<mobj_t*> smokes = OfType(kind < 128 ? smoke1 : smoke2);
    ASSERT_EQ(smokes.size(), 1u);
    const mobj_t* s = smokes.back();
    // The point hit lies 40 units west and 10 north of the ship, and half of that is 20 and 5.
    EXPECT_EQ(s->x, mo->x - 20 * U);
    EXPECT_EQ(s->y, mo->y + 5 * U);
    EXPECT_EQ(s->z, mo->z + lift * (U / 4));
    // The smoke takes on the ship's last movement plus a random part of at most 255 * 64 = 16320,
    // about a quarter of a unit.
    EXPECT_LE(std::abs(s->momx - mo->deltax), 255 * 64);
    EXPECT_LE(std::abs(s->momy), 255 * 64);
  }
}

TEST_F(ShipImpacts, FloorAndCeilingHitsByTheirSpeed) {
  textures.flats.push_back("FWATER1");
  // A speed of 4 does nothing, 5 counts 35 with 8 puffs, and 9 counts 70 with 16. Water swallows
  // even a hard landing. Unlike at a wall, a running timer stops the count and the puffs too, not
  // just the sound.
  const struct {
    const char* what;
    bool ceiling;
    fixed_t deltaz;
    bool water;
    int32_t timer;
    int32_t counted;
    size_t puffs;
    const char* sound;
  } cases[] = {
      {"hard landing", false, -9 * U, false, 0, 70, 16, "tarno/SndPlaneHit"},
      {"soft landing", false, -5 * U, false, 0, 35, 8, "tarno/SndPlaneHit"},
      {"gentle landing", false, -4 * U, false, 0, 0, 0, nullptr},
      {"into water", false, -9 * U, true, 0, 0, 0, nullptr},
      {"timer runs", false, -9 * U, false, 2, 0, 0, nullptr},
      {"hard ceiling", true, 9 * U, false, 0, 70, 16, "tarno/SndScrape"},
      {"soft ceiling", true, 5 * U, false, 0, 35, 8, "tarno/SndScrape"},
      {"ceiling, gently", true, 4 * U, false, 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sectors[0].FloorPicture = static_cast<int16_t>(R_FlatNumForName(c.water ? "FWATER1" : "FLOOR"));
    // The call is told no side, so the ship has to touch the floor or the ceiling exactly for the
    // case to mean what it says.
    mo->z = c.ceiling ? mo->ceilingz - mo->height : mo->floorz;
    mo->deltaz = c.deltaz;
    player->impactsoundtimer = c.timer;
    const int32_t count = player->impactcount;
    const size_t before = OfType(smoke1).size() + OfType(smoke2).size();
    sounds.clear();
    TZ_PlayerHitFloor(player);
    EXPECT_EQ(player->impactcount, count + c.counted);
    // A puff may be of either smoke type, so the two are added up.
    EXPECT_EQ(OfType(smoke1).size() + OfType(smoke2).size(), before + c.puffs);
    EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
    if (c.sound) EXPECT_EQ(SoundCount(c.sound), 1);
    for (int32_t type : {smoke1, smoke2})
      for (mobj_t* puff : OfType(type)) {
        EXPECT_EQ(puff->z, c.ceiling ? mo->ceilingz - 4 * U : 4 * U);
        // Puffs move away from the surface, up from the floor and down from the ceiling.
        EXPECT_EQ(puff->momz > 0, !c.ceiling);
        P_SetMobjState(puff, S_NULL);
      }
  }
}

TEST_F(ShipImpacts, PuffsStayInTheShipsSector) {
  // At the shared line half the ring falls in the east room.
  P_UnlinkMobjFromMap(mo);
  mo->x = 255 * U;
  P_LinkMobjToMap(mo);
  // The ship must stand on the floor, and 9 units down is the hard landing that otherwise gives 16
  // puffs.
  mo->z = mo->floorz;
  mo->deltaz = -9 * U;
  TZ_PlayerHitFloor(player);
  const size_t puffs = OfType(smoke1).size() + OfType(smoke2).size();
  EXPECT_GT(puffs, 0u);
  // Fewer than 16 proves that the puffs over the line were left out and not moved back into the
  // ship's sector.
  EXPECT_LT(puffs, 16u);
  for (int32_t type : {smoke1, smoke2})
    for (const mobj_t* puff : OfType(type)) EXPECT_EQ(puff->subsector->Sector, &Sectors[0]);
}

TEST_F(ShipThink, MissionMessagesRepeatAfter140Tics) {
  // The message must be more than 140 tics old: 1140 - 1000 is exactly 140 and refused, 1141
  // passes. Message 3 shows at 1140 because each index has its own stamp. At 1200 message 0 is
  // refused again, only 59 tics after its second showing.
  const struct {
    int32_t index;
    int32_t time;
    bool shown;
  } cases[] = {
      {-1, 1000, false}, {13, 1000, false}, {0, 1000, true}, {0, 1140, false},
      {3, 1140, true},   {0, 1141, true},   {0, 1200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " at " << c.time);
    leveltime = c.time;
    player->message[0] = 0;
    EXPECT_EQ(TZ_PlayerMessage(player, c.index), c.shown);
    // The table is read just for a shown message, so -1 and 13 are not used as an index here.
    EXPECT_STREQ(player->message, c.shown ? tarnomessages[c.index].text.c_str() : "");
    if (c.shown) EXPECT_EQ(player->messagetimes[c.index], c.time);
  }
  // Stamps start at 0: nothing shows in a level's first 140 tics.
  player->messagetimes[5] = 0;
  // 140 - 0 is not more than 140, so an untouched stamp acts like a message shown at tic 0.
  leveltime = 140;
  EXPECT_FALSE(TZ_PlayerMessage(player, 5));
}

}  // namespace
