// Players at their starts: presence, heights, colours, the record's reset or
// the fields a living player forgets, keys, name and the help prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "slab_map.h"
#include "spawn_fixture.h"
#include "sound/s_worldview.h"
#include "world/p_soundview.h"
#include "world/r_viewrecentre.h"
#include "world/tz_helpers.h"

namespace {

// A flat room from 0 to 256 units.
class SpawnPlayer : public TSpawnTest {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    TMapSector room;
    room.ceiling = 256;
    map.AddPolygon({{0, 0}, {256, 0}, {256, 256}, {0, 256}}, room);
    return map;
  }
  // The player number counts from 1 and goes in as the thing's type, while the records count from
  // 0, so Start(2) spawns players[1].
  static mapthing_t Start(int16_t player, int16_t options = 7, int16_t height = -1) {
    mapthing_t start = Thing(player, options);
    start.height = height;
    return start;
  }
};

// The index the reset hook was last given. -1 means it has not run, since 0 is a real index.
int32_t resetplayer = -1;
int32_t screenstarts = 0;

// Start 1 is a valid number whose player is not in the game; 0 and 5 have no player record at all.
// The ring must stay empty, so a refused spawn may not leave an object behind.
TEST_F(SpawnPlayer, NoObjectForAnAbsentPlayer) {
  EXPECT_EQ(P_SpawnPlayer(Start(1)), nullptr);
  EXPECT_EQ(P_SpawnPlayer(Start(0)), nullptr);
  EXPECT_EQ(P_SpawnPlayer(Start(5)), nullptr);
  EXPECT_EQ(RingCount(), 0);
}

TEST_F(SpawnPlayer, HeightsByOption) {
  playeringame[0] = true;
  const fixed_t top = 256 * U - mobjinfo[MT_PLAYER].Height;
  struct Case {
    const char* name;
    int16_t options, height;
    fixed_t want;
  } cases[] = {
      {"floor", 7, -1, 0},
      {"random height with r = 8", 7 | 0x1000, -1, 248 * U},
      {"middle", 7 | 0x800, -1, 128 * U},
      {"game height", 0x2000, 100, 100 * U},
      {"game height under the floor", 0x2000, -10, 0},
      {"game height above the ceiling", 0x2000, 500, top},
  };
  for (const Case& c : cases) {
    // Each case draws from the start of the random sequence, so the random height does not depend
    // on the cases before it: r = 8 gives 256 - 8 = 248.
    M_ResetRandom();
    mobj_t* mo = P_SpawnPlayer(Start(1, c.options, c.height));
    ASSERT_NE(mo, nullptr) << c.name;
    EXPECT_EQ(mo->z, c.want) << c.name;
  }
}

TEST_F(SpawnPlayer, ColoursAngleAndRecord) {
  for (bool& present : playeringame) present = true;
  // The third record is dirtied before the spawn to tell what survives, the health, from what the
  // spawn clears, such as refire.
  players[2].health = 77;
  players[2].playerstate = PST_DEAD;
  players[2].refire = 3;
  players[2].damagecount = 40;
  players[2].bonuscount = 6;
  players[2].extralight = 2;
  players[2].fixedcolormap = 32;
  // One step of 0x04000000 per player in the two flag bits: player 1 has neither set, player 4 has
  // both.
  const uint32_t colours[] = {0, 0x04000000u, 0x08000000u, 0x0C000000u};
  for (int16_t n = 1; n <= 4; n++) {
    mapthing_t start = Start(n);
    start.angle = 180;
    mobj_t* mo = P_SpawnPlayer(start);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->flags & (MF_TRANSLATION | MF_UNUSED1), colours[n - 1]) << n;
    EXPECT_EQ(mo->angle, ANG180);
    player_t& p = players[n - 1];
    EXPECT_EQ(mo->player, &p);
    EXPECT_EQ(p.mo, mo);
    EXPECT_EQ(p.playerstate, PST_LIVE);
    EXPECT_EQ(p.viewheight, 28 * U);
    EXPECT_EQ(mo->customparams, nullptr);
  }
  const player_t& p = players[2];
  EXPECT_EQ(p.mo->health, 77);
  EXPECT_EQ(p.refire, 0);
  EXPECT_EQ(p.damagecount, 0);
  EXPECT_EQ(p.bonuscount, 0);
  EXPECT_EQ(p.extralight, 0);
  EXPECT_EQ(p.fixedcolormap, 0);
  EXPECT_EQ(p.cards[it_redskull], 0) << "keys only in deathmatch";
}

TEST_F(SpawnPlayer, DeathmatchGivesEveryKey) {
  playeringame[1] = true;
  deathmatch = 1;
  P_SpawnPlayer(Start(2));
  for (uint8_t card : players[1].cards) EXPECT_EQ(card, 1);
}

TEST_F(SpawnPlayer, ConsolePlayerTakesThePilotNameAndRestartsTheScreens) {
  playeringame[0] = playeringame[1] = true;
  consoleplayer = 1;
  // Nineteen letters, three more than are kept: the name is cut after the sixteenth, P.
  config_pilotname = "ABCDEFGHIJKLMNOPQRS";
  std::strcpy(players[0].playername, "keep");
  screenstarts = 0;
  P_PlayerScreensHook = [] { screenstarts++; };
  P_SpawnPlayer(Start(1));
  EXPECT_EQ(screenstarts, 0);
  EXPECT_STREQ(players[0].playername, "keep");
  P_SpawnPlayer(Start(2));
  EXPECT_EQ(screenstarts, 1);
  EXPECT_STREQ(players[1].playername, "ABCDEFGHIJKLMNOP");
}

TEST_F(SpawnPlayer, EveryShipSpawnAsksTheViewToRecentre) {
  playeringame[0] = playeringame[1] = true;
  // Static, so the lambda can count without a capture. It is zeroed separately because a static
  // keeps its value if the test runs again.
  static int32_t recentres;
  recentres = 0;
  R_RequestViewRecentre = [] { recentres++; };
  P_SpawnPlayer(Start(1));
  P_SpawnPlayer(Start(2));
  R_RequestViewRecentre = nullptr;
  EXPECT_EQ(recentres, 2);
}

TEST_F(SpawnPlayer, RebornPlayerIsResetOthersForgetTheirLastPosition) {
  playeringame[0] = playeringame[1] = true;
  resetplayer = -1;
  // The hook notes the index and clears nothing, so a field found cleared below was cleared by the
  // spawn itself.
  P_ResetPlayerHook = [](int32_t n) { resetplayer = n; };

  player_t& alive = players[0];
  alive.ammo[am_tarnomisl] = 12;
  alive.killcount = 4;
  alive.facetox = alive.facetoy = U;
  alive.facetotics = 5;
  alive.laddercount = 5;
  alive.smoothcount = 2;
  alive.oldviewz = 9 * U;
  alive.teleportzoom = 15 * U;
  alive.quaketime = 3 * U;
  alive.quakestrength = 2;
  alive.lasttrigger = -1;
  alive.impactsoundtimer = 7;
  alive.floorslidecount = 8;
  // Any non-null address will do, as the checks below just compare it with null.
  alive.locktarget = reinterpret_cast<mobj_t*>(&alive);
  alive.locktime = 99;
  alive.enginesound = alive.messagesound = reinterpret_cast<mobj_t*>(&alive);
  alive.flight.tics = 10;
  alive.messagetimes[12] = 500;
  alive.weaponvalues[8] = 3;
  P_SpawnPlayer(Start(1));
  EXPECT_EQ(resetplayer, -1) << "a living player is not reset";
  EXPECT_EQ(alive.ammo[am_tarnomisl], 12);
  EXPECT_EQ(alive.killcount, 4);
  EXPECT_EQ(alive.facetox, 0);
  EXPECT_EQ(alive.facetoy, 0);
  EXPECT_EQ(alive.facetotics, 0);
  EXPECT_EQ(alive.laddercount, 0);
  EXPECT_EQ(alive.smoothcount, 0);
  EXPECT_EQ(alive.oldviewz, 0);
  EXPECT_EQ(alive.teleportzoom, 0);
  EXPECT_EQ(alive.quaketime, 0);
  EXPECT_EQ(alive.quakestrength, 0);
  EXPECT_EQ(alive.lasttrigger, 0);
  EXPECT_EQ(alive.impactsoundtimer, 0);
  EXPECT_EQ(alive.floorslidecount, 0);
  EXPECT_EQ(alive.locktarget, nullptr);
  EXPECT_EQ(alive.locktime, 0);
  EXPECT_EQ(alive.enginesound, nullptr);
  EXPECT_EQ(alive.messagesound, nullptr);
  EXPECT_EQ(alive.flight.tics, 0);
  EXPECT_EQ(alive.messagetimes[12], 0);
  EXPECT_EQ(alive.weaponvalues[8], 0);

  // The reborn state is what sends the spawn to the reset hook, which gets index 1 and not start
  // number 2.
  players[1].playerstate = PST_REBORN;
  players[1].laddercount = 5;
  P_SpawnPlayer(Start(2));
  EXPECT_EQ(resetplayer, 1);
  EXPECT_EQ(players[1].laddercount, 5) << "the reset, not the spawn, clears a reborn record";
  EXPECT_EQ(players[1].playerstate, PST_LIVE);
}

// A pickup on the level's first tic, or on the tic number of the last
// pickup of the level before, is not refused as a second one that tic.
TEST_F(SpawnPlayer, EverySpawnForgetsTheLastPickupTic) {
  playeringame[0] = playeringame[1] = true;
  P_ResetPlayerHook = [](int32_t) {};
  // Zero is a real tic number, so it cannot mean "no pickup yet", while -1 matches no tic. The
  // reset hook does nothing here, so for the reborn player too the -1 has to come from the spawn.
  players[0].lastpickuptime = 0;
  players[1].lastpickuptime = 0;
  players[1].playerstate = PST_REBORN;
  P_SpawnPlayer(Start(1));
  P_SpawnPlayer(Start(2));
  EXPECT_EQ(players[0].lastpickuptime, -1);
  EXPECT_EQ(players[1].lastpickuptime, -1);
}

TEST_F(SpawnPlayer, MessageIsTheHelpPromptOfTheLevel) {
  playeringame[0] = true;
  gameepisode = 2;
  gamemap = 3;
  P_SpawnPlayer(Start(1));
  EXPECT_STREQ(players[0].message, "PRESS F1 FOR HELP. F12 FOR MISSION OBJECTIVES");
  // Map 3 is the last of episode 2 with the F1 hint. The second spawn must replace the message
  // left by the first.
  gamemap = 4;
  P_SpawnPlayer(Start(1));
  EXPECT_STREQ(players[0].message, "PRESS F12 FOR MISSION OBJECTIVES");
}

class SpawnPlayerOnSlab : public TSpawnTest {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
};

TEST_F(SpawnPlayerOnSlab, SlabOptionStandsOnTheSlabTop) {
  // The slab has to be set up before the spawns, or there is no slab top to stand on. Option 0x80
  // then gives z 96, and the same start without it gives the floor at 0.
  ASSERT_EQ(P_Setup3dFloors(), 1);
  playeringame[0] = true;
  EXPECT_EQ(P_SpawnPlayer(Thing(1, 7 | 0x80))->z, 96 * U);
  EXPECT_EQ(P_SpawnPlayer(Thing(1, 7))->z, 0);
}

TEST(HelpPrompt, FirstLevelsPointAtTheHelpKey) {
  const std::string help = "PRESS F1 FOR HELP. F12 FOR MISSION OBJECTIVES";
  const std::string plain = "PRESS F12 FOR MISSION OBJECTIVES";
  // Both sides of each limit: episode 1 has the F1 hint through map 4, episode 2 through map 3,
  // episode 3 on map 1. Episode 4 and map 0 get the plain prompt.
  struct Case {
    int32_t episode, map;
    bool help;
  } cases[] = {{1, 1, true},  {1, 4, true},  {1, 5, false}, {2, 1, true}, {2, 3, true},
               {2, 4, false}, {3, 1, true},  {3, 2, false}, {4, 1, false}, {1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(TZ_HelpPrompt(c.episode, c.map), c.help ? help : plain) << c.episode << c.map;
}

}  // namespace

namespace {

// The sound layer's listener faces where the ship looks: its angle turned by
// the sideways look byte, 256 steps a turn; other objects by their angle.
TEST_F(SpawnPlayer, TheSoundListenerFacesAlongTheSidewaysLook) {
  playeringame[0] = true;
  mobj_t* ship = P_SpawnPlayer(Start(1));
  P_InstallSoundView();
  ship->angle = ANG90;
  // One look step is 2^32 / 256 = 2^24 angle units. Look 64 adds a quarter turn to 90 degrees,
  // giving 180; look 192 adds 270, and the sum of 360 wraps to 0.
  const struct {
    uint8_t look;
    angle_t facing;
  } cases[] = {{0, ANG90}, {64, ANG180}, {192, 0}, {1, ANG90 + (1u << 24)}};
  for (const auto& c : cases) {
    players[0].lookhorizontal = c.look;
    EXPECT_EQ(S_WorldView->facing(ship), c.facing) << int(c.look);
  }
  // Without its player link the ship counts as any other object: the record's look of 64 is
  // ignored.
  ship->player = nullptr;
  players[0].lookhorizontal = 64;
  EXPECT_EQ(S_WorldView->facing(ship), ANG90);
  ship->player = &players[0];
  S_WorldView = nullptr;
}

}  // namespace
