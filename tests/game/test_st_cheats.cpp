// The cheat commands of the console and the cheat sequences typed in play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/c_print.h"
#include "sound/s_music.h"
#include "patchtexts_fixture.h"
#include "st_fixture.h"
#include "support/test_support.h"

namespace {

constexpr const char* REFUSED = "You can't specify the command at this time.\r\n";

int32_t closeconsolecalls = 0;
// Stands in for the console's own closeconsole command and only counts its calls; the test clears
// the count first.
void CountCloseConsole(const std::string&, const std::string&) { closeconsolecalls++; }

using StatusBarCheats = TStatusBarTest;

TEST_F(StatusBarCheats, CommandsGiveTheirEffectsAndMessages) {
  Start();
  player_t& p = players[0];
  // Different limits for each kind show that ammo is filled to the player's own maximum and not to
  // a fixed number.
  p.maxammo[0] = 50, p.maxammo[1] = 60, p.maxammo[2] = 70, p.maxammo[3] = 5000;
  ASSERT_TRUE(C_ExecuteCmd("rambo"));
  EXPECT_EQ(Message(), "Ammo (no keys) Added");
  EXPECT_EQ(p.armorpoints, 200);
  EXPECT_EQ(p.armortype, 2);
  for (int32_t w = 0; w < NUMWEAPONS; w++) EXPECT_EQ(p.weaponowned[w], 1) << w;
  EXPECT_EQ(p.ammo[3], 5000);
  EXPECT_EQ(p.ammo[1], 60);
  EXPECT_EQ(p.gravitywavecharge, 15);
  EXPECT_EQ(p.cards[0], 0) << "no keys";

  ASSERT_TRUE(C_ExecuteCmd("idkeys"));
  EXPECT_EQ(Message(), "Keys Added");
  for (uint8_t card : p.cards) EXPECT_EQ(card, 1);

  // Clearing the player also clears mo, and the cheats refuse without it, so the ship has to be
  // put back before the next command.
  p = {};
  p.mo = &ship;
  ASSERT_TRUE(C_ExecuteCmd("givefullammoandkeys"));
  EXPECT_EQ(Message(), "Very Happy Ammo Added");
  EXPECT_EQ(p.cards[5], 1);
  EXPECT_EQ(p.armorpoints, 200);

  struct Toggle {
    const char* command;
    uint8_t flag;
    const char* on;
    const char* off;
  } toggles[] = {
      {"lowgravity", CF_LOWGRAVITY, "Low Gravity Mode On", "Low Gravity Mode Off"},
      {"idclip", CF_NOCLIP, "No Clipping Mode ON", "No Clipping Mode OFF"},
      {"idspispopd", CF_NOCLIP, "No Clipping Mode ON", "No Clipping Mode OFF"},
      {"iddqd", CF_GODMODE, "Degreelessness Mode On", "Degreelessness Mode Off"},
  };
  // Each command runs twice, once to set its flag and once to clear it. idclip and idspispopd
  // share CF_NOCLIP, so the flags are zeroed first to make each row start from off.
  for (const Toggle& t : toggles) {
    p.cheats = 0;
    ASSERT_TRUE(C_ExecuteCmd(t.command));
    EXPECT_EQ(p.cheats, t.flag) << t.command;
    EXPECT_EQ(Message(), t.on);
    ASSERT_TRUE(C_ExecuteCmd(t.command));
    EXPECT_EQ(p.cheats, 0) << t.command;
    EXPECT_EQ(Message(), t.off);
  }

  ASSERT_TRUE(C_ExecuteCmd("massacre"));
  EXPECT_EQ(Message(), "Massacre");
  // The level goes round: from 0 to 1, to 2 and back to 0.
  for (int32_t level : {1, 2, 0}) {
    ASSERT_TRUE(C_ExecuteCmd("iddt"));
    EXPECT_EQ(automapcheatlevel, level);
  }
}

// Every cheat message is the patch's once a patch gives it, commands and
// typed sequences alike.
TEST_F(StatusBarCheats, APatchRewordsEveryCheatMessage) {
  TPatchTexts texts;
  texts.Patch(
      "STSTR_FAADDED = Guns\nSTSTR_KEYSADDED = Keys\nSTSTR_KFAADDED = Guns and keys\nSTSTR_LGON = Light\n"
      "STSTR_LGOFF = Heavy\nSTSTR_NCON = Ghost\nSTSTR_NCOFF = Solid\nSTSTR_DQDON = Immortal\n"
      "STSTR_DQDOFF = Mortal\nSTSTR_MASSACRE = Silence\nSTSTR_BEHOLDX = Toggled\nSTSTR_BEHOLD = Pick one\n"
      "STSTR_CHOPPERS = Careful\nSTSTR_MUS = New tune\nSTSTR_NOMUS = No such tune\nSTSTR_CLEV = Off we go\n");
  // The warp case needs this map to exist to get its success message.
  Add("E2M5", "");
  Start();
  S_InitMusicTable();
  const struct {
    const char* command;  // a console command, or keys typed with a leading '+'
    // The patch gives the texts in mixed case, yet they are expected in capitals, while the
    // built-in messages in the other tests keep their case.
    const char* message;
  } cases[] = {
      {"rambo", "GUNS"},         {"idkeys", "KEYS"},       {"idkfa", "GUNS AND KEYS"}, {"lowgravity", "LIGHT"},
      {"lowgravity", "HEAVY"},   {"idclip", "GHOST"},      {"idclip", "SOLID"},        {"god", "IMMORTAL"},
      {"god", "MORTAL"},         {"massacre", "SILENCE"},  {"+xstrong", "TOGGLED"},    {"+xpowers", "PICK ONE"},
      {"+xgun", "CAREFUL"},      {"+xmusic39", "NEW TUNE"}, {"+xmusic41", "NO SUCH TUNE"}, {"+xwarp25", "OFF WE GO"},
  };
  // The order of the rows counts, because the toggles keep their state from row to row: the first
  // lowgravity switches on and gives LIGHT, the second switches off and gives HEAVY.
  for (const auto& c : cases) {
    // Emptied so that a message left by the row before cannot pass for this one.
    players[0].message[0] = 0;
    if (c.command[0] == '+') Type(c.command + 1);
    else ASSERT_TRUE(C_ExecuteCmd(c.command)) << c.command;
    EXPECT_EQ(Message(), c.message) << c.command;
  }
}

TEST_F(StatusBarCheats, GodModeRestoresTheShipsSpawnHealth) {
  Start();
  // Health is held twice, in the player and in the ship, and god mode has to raise both.
  players[0].health = ship.health = 7;
  C_ExecuteCmd("god");
  EXPECT_EQ(players[0].health, mobjinfo[0].SpawnHealth);
  EXPECT_EQ(ship.health, mobjinfo[0].SpawnHealth);
  // Off leaves the health alone.
  players[0].health = 9;
  C_ExecuteCmd("god");
  EXPECT_EQ(players[0].health, 9);
}

TEST_F(StatusBarCheats, GodWhileDeadClosesTheConsoleAndRespawns) {
  Start();
  // god runs closeconsole by name, so registering a counter under that name makes the call
  // visible.
  C_AddCmd("closeconsole", CountCloseConsole);
  closeconsolecalls = 0;
  players[0].playerstate = PST_DEAD;
  C_ExecuteCmd("god");
  EXPECT_EQ(closeconsolecalls, 1);
  // A dead player is sent to respawn instead of getting god mode, which is why the flags stay 0
  // and no message appears.
  EXPECT_EQ(players[0].playerstate, PST_REBORN);
  EXPECT_EQ(players[0].cheats, 0);
  EXPECT_EQ(Message(), "");
}

TEST_F(StatusBarCheats, PositionIsReportedInDegreesAndWholeUnits) {
  Start();
  ship.angle = ANG90;
  ship.x = 100 * FRACUNIT + FRACUNIT / 2;
  // -3.5 is reported as -3, so the fraction is cut towards zero and not rounded down to -4; 100.5
  // likewise gives 100.
  ship.y = -3 * FRACUNIT - FRACUNIT / 2;
  ship.z = 0;
  C_ExecuteCmd("idmypos");
  EXPECT_EQ(Message(), "ang = 90, (x, y, z) = (100, -3, 0)");
}

TEST_F(StatusBarCheats, EveryCommandRefusesOutsideAPlainLevel) {
  Start();
  // Each entry sets one blocking condition and leaves the rest of a playable level as it is.
  const std::function<void()> states[] = {
      [] { demoplayback = true; },
      [] { demorecording = true; },
      [] { config_netgame = true; },
      [] { gamescreen = GS_BRIEFING; },
      [] { players[0].mo = nullptr; },
  };
  for (const auto& state : states) {
    for (const char* command : {"god", "massacre", "givefullammo", "giveallkeys", "lowgravity",
                                "givefullammoandkeys", "iddt", "idclip", "idmypos"}) {
      // Everything is put back before each command, so exactly one condition holds at a time.
      // state() has to run after this, or the reset would undo it, as it would for the entry that
      // clears mo.
      demoplayback = demorecording = config_netgame = false;
      gamescreen = GS_LEVEL;
      players[0] = {};
      players[0].mo = &ship;
      state();
      TCapturePrint capture;
      C_ExecuteCmd(command);
      // An exact comparison on a fresh capture, so the refusal must be printed once and nothing
      // else with it.
      EXPECT_EQ(capture.Text(), REFUSED) << command;
      EXPECT_EQ(Message(), "") << command;
      EXPECT_EQ(players[0].cheats, 0) << command;
      EXPECT_EQ(players[0].armorpoints, 0) << command;
      EXPECT_EQ(automapcheatlevel, 0) << command;
    }
  }
}

TEST_F(StatusBarCheats, TypedSequencesActAsTheirCommands) {
  Start();
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"iddqd", "Degreelessness Mode On"}, {"idfa", "Ammo (no keys) Added"},
      {"idkeys", "Keys Added"},            {"idkfa", "Very Happy Ammo Added"},
      {"idclip", "No Clipping Mode ON"},   {"idspispopd", "No Clipping Mode OFF"},
      {"xpowers", "Powers: invul strong ghost suit map light"},
      {"xgun", "Handle with care"},
  };
  // The player carries over between the rows: idclip turns clipping off first, so idspispopd,
  // which toggles the same flag, reports OFF.
  for (const Case& c : cases) {
    players[0].message[0] = 0;
    // A key no sequence holds restarts what the last case left half matched.
    EXPECT_FALSE(Type("q"));
    EXPECT_TRUE(Type(c.keys)) << c.keys;
    EXPECT_EQ(Message(), c.message) << c.keys;
  }
  // Left behind by the sequences typed above, since the loop never resets the player.
  EXPECT_EQ(players[0].weaponowned[wp_enchancedepc], 1);
  EXPECT_EQ(players[0].powers[pw_invulnerability], 1050);
  EXPECT_TRUE(Type("iddt"));
  EXPECT_EQ(automapcheatlevel, 1);
  // Keys no sequence expects are left to the game.
  EXPECT_FALSE(ST_HandleEvent(event_t{ev_keyup, 'i', 0, 0}));
}

TEST_F(StatusBarCheats, APowerSequenceGivesOrEndsThePower) {
  Start();
  player_t& p = players[0];
  Type("xstrong");
  EXPECT_GT(p.powers[pw_strength], 0);
  EXPECT_EQ(Message(), "Power-up Toggled");
  Type("xstrong");
  // A low strength value means newly taken, as the palette cases in test_st_palette.cpp show, so
  // setting it to 1 like the suit would renew it instead of ending it.
  EXPECT_EQ(p.powers[pw_strength], 0) << "strength ends at once";
  Type("xsuit");
  EXPECT_GT(p.powers[pw_ironfeet], 1);
  Type("xsuit");
  EXPECT_EQ(p.powers[pw_ironfeet], 1) << "the others run out on the next tic";
}

TEST_F(StatusBarCheats, MusicSequenceTakesTwoDigits) {
  Start();
  S_InitMusicTable();
  Type("xmusic39");
  EXPECT_EQ(Message(), "Music Change");
  // The digits count nine maps to an episode: 39 gives (3 - 1) * 9 + 9 = 27.
  EXPECT_EQ(S_CurrentMusic(), 27);
  EXPECT_TRUE(S_CurrentMusicLooping());
  // The first digit must be 1 to 3 and the second 1 to 9. A refused pair leaves the current music
  // playing.
  for (const char* refused : {"xmusic41", "xmusic30", "xmusic09"}) {
    Type(refused);
    EXPECT_EQ(Message(), "IMPOSSIBLE SELECTION") << refused;
    EXPECT_EQ(S_CurrentMusic(), 27) << refused;
  }
}

TEST_F(StatusBarCheats, LevelSequenceStartsAnExistingMapAtTheCurrentSkill) {
  // An empty lump is enough, because only its name is looked up here.
  Add("E2M5", "");
  Start();
  Type("xwarp47");
  EXPECT_EQ(Message(), "Level specified not found");
  Type("xwarp13");
  EXPECT_EQ(Message(), "Level specified not found") << "no such map lump";
  EXPECT_EQ(gamerequest, ga_nothing);
  Type("xwarp25");
  EXPECT_EQ(Message(), "Changing Level...");
  // The sequence only files a request with episode and map; the level has not changed yet at this
  // point.
  EXPECT_EQ(gamerequest, ga_newgame);
  EXPECT_EQ(requestedepisode, 2);
  EXPECT_EQ(requestedmap, 5);
}

TEST_F(StatusBarCheats, SequencesThatWouldDesyncADemoAreRefused) {
  Add("E2M5", "");
  Start();
  // Cheats are no tic-command input: recording one would desync playback.
  for (const char* keys : {"xwarp25", "xinvul", "xgun", "xpowers"}) {
    // Starts each sequence from a bare player, so a power or weapon found afterwards could only
    // come from that sequence.
    players[0] = {};
    players[0].mo = &ship;
    demorecording = true;
    TCapturePrint capture;
    Type(keys);
    EXPECT_EQ(capture.Text(), REFUSED) << keys;
    EXPECT_EQ(players[0].powers[pw_invulnerability], 0) << keys;
    EXPECT_EQ(players[0].weaponowned[wp_enchancedepc], 0) << keys;
  }
  EXPECT_EQ(gamerequest, ga_nothing);
  // Recording has to be off here, or its refusal would hide the one for the network game.
  demorecording = false;
  // In a network game only the level sequence is tried, and refused.
  config_netgame = true;
  // The keys are not swallowed in a network game, so they stay available as game input.
  EXPECT_FALSE(Type("iddqd"));
  EXPECT_EQ(players[0].cheats, 0);
  Type("xwarp25");
  // E2M5 exists, so this message comes from the network game and not from the lookup of the map.
  EXPECT_EQ(Message(), "Level specified not found");
  EXPECT_EQ(gamerequest, ga_nothing);
}

}  // namespace
