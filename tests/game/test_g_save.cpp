// The savegame file: names, header, blocks in order, load checks, console
// saves and saves through the tic command.
#include "game/demo_fixture.h"

#include <sys/stat.h>

#include <iterator>

#include "Base/m_argv.h"
#include "game/d_main.h"
#include "game/g_save.h"
#include "game/patchtexts_fixture.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "render_soft/core/r_view.h"
#include "resources/m_lebytes.h"
#include "world/p_doorplatsave.h"
#include "world/p_saveg.h"
#include "world/p_worldhash.h"

namespace {

// Follows a savegame from its file name and header bytes through the blocks to the loaded game,
// and checks what is refused on the way. SaveGameTest plays a pretend game on E2M3 with small fake
// blocks, whose static records show which checkers and readers ran and in what order. Saves are
// made directly with G_DoSaveGame, or requested, carried in a tic command and then written by
// G_DoSaveSlot. WorldSaveGame uses the world's own blocks instead, alters the saved bytes and
// compares dumps of the world around the load.
TEST(SaveFileName, SlotsExtensionsAndOtherNames) {
  // A single digit is a slot and gets the slot prefix, while "12" is an ordinary name. An ending
  // of .sav in either case is kept, and other names have .sav added, even "sav" and "a.savx".
  const std::pair<const char*, const char*> cases[] = {
      {"3", "gamesav3.sav"}, {"0", "gamesav0.sav"}, {"x.SAV", "x.SAV"}, {"x.sav", "x.sav"},
      {"x", "x.sav"},        {"12", "12.sav"},      {"sav", "sav.sav"}, {"a.savx", "a.savx.sav"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(G_SaveFileName(name), file) << name;
}

TEST(SaveGameHeader, FieldsSitAtTheirOffsets) {
  savegameheader_t h;
  // Longer than the field: 23 characters are kept, since the version text starts at byte 23.
  h.description = std::string(30, 'd');
  h.skill = 4;
  h.episode = 2;
  h.map = 9;
  // Player 0 is not set here, yet its byte is expected to be 1, so a fresh header already counts
  // it as present.
  h.present[2] = true;
  h.leveltime = 0x01234567;
  const std::string bytes = G_SaveGameHeaderBytes(h);
  ASSERT_EQ(bytes.size(), 6817u);
  EXPECT_EQ(bytes.substr(0, 23), std::string(23, 'd'));
  EXPECT_EQ(bytes.substr(23, 16), "version 205     ");
  EXPECT_EQ(bytes.substr(39, 6768), std::string(6768, '\0'));
  EXPECT_EQ(bytes[6807], 4);
  EXPECT_EQ(bytes[6808], 2);
  EXPECT_EQ(bytes[6809], 9);
  EXPECT_EQ(bytes.substr(6810, 4), std::string({1, 0, 1, 0}));
  // The time is stored in three bytes, highest first, so the top byte 0x01 of 0x01234567 is lost
  // and 0x234567 comes back.
  EXPECT_EQ(bytes.substr(6814, 3), "\x23\x45\x67");

  h.description = "short";
  const std::string padded = G_SaveGameHeaderBytes(h);
  EXPECT_EQ(padded.substr(0, 23), "short" + std::string(18, '\0'));
  savegameheader_t back;
  std::string version;
  // The byte after the header is the end byte 29, which makes this the shape of a save without
  // blocks.
  const std::string file = padded + '\x1d';
  ASSERT_EQ(G_ParseSaveGameHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), back, version),
            SAVE_OK);
  EXPECT_EQ(back.description, "short");
  EXPECT_EQ(back.version, 205);
  EXPECT_EQ(back.map, 9);
  EXPECT_TRUE(back.present[0] && !back.present[1] && back.present[2]);
  EXPECT_EQ(back.leveltime, 0x234567);
}

// Sets up a running game with known values, so that a load can be shown either to restore them or
// to leave them alone. Level setups are counted by a wrapper around the SetupLevel hook.
class SaveGameTest : public TDemoTest {
 protected:
  void SetUp() override {
    TDemoTest::SetUp();
    TWadWriter wad;
    // These are the maps that exist here. The game below is on E2M3, and a save that names another
    // map, such as E3M9, is refused.
    for (const char* map : {"E1M1", "E2M3"}) wad.AddString(map, "");
    InstallLumps(wad);
    usergame = true;
    gamescreen = GS_LEVEL;
    gameskill = 1;
    gameepisode = 2;
    gamemap = 3;
    playeringame[1] = true;
    leveltime = 0x0102;
    // The records are static because the block functions are plain functions without an object.
    // They outlive a test, so they are emptied here.
    order.clear();
    checked.clear();
    versions.clear();
    setups = 0;
    // The hook saved here must not be the wrapper installed below, or the wrapper would call
    // itself without end.
    spawnships = G_Calls.SetupLevel;
    G_Calls.SetupLevel = [](int32_t episode, int32_t map) {
      setups++;
      spawnships(episode, map);
    };
  }
  // Each fake block writes its number and a check word; its checker walks
  // them and its reader reads them.
  static void RegisterFakeBlocks() {
    for (int32_t b = 0; b < NUMSAVEBLOCKS; b++)
      P_SetSaveBlock(static_cast<saveblock_t>(b), Writers[b], Readers[b], Checkers[b]);
  }
  // The block number is a template argument because the registered functions are given no hint of
  // which block they serve. Block 9 writes 109 in one byte and 9000 in two, so a fake block is
  // three bytes long.
  template <int B>
  static void Write(TSaveWriter& out) {
    out.Put8(B + 100);
    out.Put16(B * 1000);
  }
  template <int B>
  static void Read(TSaveReader& in, int32_t version) {
    // A block enters order only if both values match, so a reader that starts at the wrong offset
    // shows up as a missing number. The version is noted either way.
    if (in.Get8() == B + 100 && in.Get16() == B * 1000) order.push_back(B);
    versions.push_back(version);
  }
  template <int B>
  static bool Check(TSaveReader& in, int32_t, const std::string& map) {
    // Noted before the bytes are looked at, so a failing check leaves its map name too.
    checked.push_back(map);
    return in.Get8() == B + 100 && in.Get16() == B * 1000;
  }
  // The three tables are indexed by block number up to NUMSAVEBLOCKS. A new block needs an entry
  // in each of them, or RegisterFakeBlocks reads past their end.
  static constexpr saveblockwriter_t Writers[] = {Write<0>, Write<1>, Write<2>, Write<3>, Write<4>,
                                                  Write<5>, Write<6>, Write<7>, Write<8>, Write<9>};
  static constexpr saveblockreader_t Readers[] = {Read<0>, Read<1>, Read<2>, Read<3>, Read<4>,
                                                  Read<5>, Read<6>, Read<7>, Read<8>, Read<9>};
  static constexpr saveblockchecker_t Checkers[] = {Check<0>, Check<1>, Check<2>, Check<3>, Check<4>,
                                                    Check<5>, Check<6>, Check<7>, Check<8>, Check<9>};
  static std::string Message() { return players[consoleplayer].message; }
  // G_DoLoadGame takes its file from savename. An empty result means that the load gave no
  // warning.
  static std::string LoadOutput(const std::string& name) {
    savename = name;
    TCapturePrint out;
    G_DoLoadGame();
    return out.Text();
  }

  static inline std::vector<int32_t> order;
  static inline std::vector<std::string> checked;
  static inline std::vector<int32_t> versions;
  static inline int32_t setups = 0;
  static inline void (*spawnships)(int32_t, int32_t) = nullptr;
};

TEST_F(SaveGameTest, BlocksRoundTripInTheirOrder) {
  RegisterFakeBlocks();
  savedescription = "mine";
  ASSERT_TRUE(G_DoSaveGame("blocks"));
  EXPECT_EQ(Message(), "game saved.");
  EXPECT_TRUE(savedescription.empty());
  // The save is written under a .tmp name first, and nothing of that may remain once it has
  // succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("blocks.sav.tmp")));
  const std::string file = ReadFile("blocks.sav");
  // Header 6817, ten blocks of three bytes and the end byte make 6848.
  ASSERT_EQ(file.size(), 6817u + 10 * 3 + 1);
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) EXPECT_EQ(static_cast<uint8_t>(file[6817 + 3 * b]), b + 100) << b;
  EXPECT_EQ(file.back(), 29);

  // The running game is spoiled first, so the values found after the load must have come from the
  // file.
  gameskill = gameepisode = gamemap = 0;
  playeringame[1] = false;
  leveltime = 0;
  // The file holds no seed: the loaded game goes on with the one in force.
  RandomSeed = 77;
  M_SeedSystemRandom(1);
  EXPECT_EQ(LoadOutput("blocks"), "");
  // gameepisode and gamemap are 0 when the load starts, so the name given to the checkers is built
  // from the file's header.
  EXPECT_EQ(checked, std::vector<std::string>(10, "E2M3"));
  EXPECT_EQ(order, std::vector<int32_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(versions, std::vector<int32_t>(10, 205));
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(gameskill, 1);
  EXPECT_EQ(gameepisode, 2);
  EXPECT_EQ(gamemap, 3);
  EXPECT_TRUE(playeringame[1]);
  EXPECT_EQ(leveltime, 0x0102);
  EXPECT_EQ(RandomSeed, 77);
  EXPECT_FALSE(loadinggame);
  EXPECT_EQ(gamerequest, ga_nothing);
}

// The border is built again after a save and after a load; a load also
// makes a view-size change left pending.
TEST_F(SaveGameTest, SaveAndLoadRebuildTheBorderAndALoadAppliesAPendingViewSize) {
  static TDBuild build = D_Build();
  static int32_t sizechanges = 0;
  static bool border = false;
  // Static locals are initialised once per process, so they are set again for a repeated run. They
  // have to be static because the lambda uses them without a capture and the build keeps a pointer
  // to border.
  sizechanges = 0;
  build.renderer.executeviewsizechange = [] {
    sizechanges++;
    // The replacement must clear the flag itself, as the test later expects it to be down.
    viewsizepending = false;
  };
  build.renderer.borderneedsrebuild = &border;
  const TDBuild& installed = D_Build();
  D_InstallBuild(build);
  RegisterFakeBlocks();
  border = false;
  ASSERT_TRUE(G_DoSaveGame("border"));
  EXPECT_TRUE(border);
  border = false;
  viewsizepending = false;
  EXPECT_EQ(LoadOutput("border"), "");
  EXPECT_TRUE(border);
  EXPECT_EQ(sizechanges, 0) << "no change was pending";
  border = false;
  viewsizepending = true;
  EXPECT_EQ(LoadOutput("border"), "");
  EXPECT_TRUE(border);
  EXPECT_EQ(sizechanges, 1);
  EXPECT_FALSE(viewsizepending);
  D_InstallBuild(installed);
}

TEST_F(SaveGameTest, UnregisteredBlocksWriteNothingAndVersion204Loads) {
  ASSERT_TRUE(G_DoSaveGame("empty"));
  std::string file = ReadFile("empty.sav");
  ASSERT_EQ(file.size(), 6818u);
  // Eleven characters replace eleven, so the padding of the version field and the offsets behind
  // it stay as they were.
  file.replace(23, 11, "version 204");
  WriteFile("old.sav", file);
  // Without a writer the block takes no room in the file, and its reader and checker consume
  // nothing. They just note the version, which gives 204 once from the check and once from the
  // read.
  P_SetSaveBlock(
      SB_OVERLAY, nullptr, [](TSaveReader&, int32_t version) { versions.push_back(version); },
      [](TSaveReader&, int32_t version, const std::string&) {
        versions.push_back(version);
        return true;
      });
  EXPECT_EQ(LoadOutput("old.sav"), "");
  EXPECT_EQ(versions, std::vector<int32_t>({204, 204}));
}

// Every file that can not be loaded whole is refused before the running game
// changes: the level, the players, the time and the seed stay, no block is
// read and the level is not set up again.
TEST_F(SaveGameTest, AFileThatCanNotLoadWholeLeavesTheGameAsItWas) {
  RegisterFakeBlocks();
  ASSERT_TRUE(G_DoSaveGame("good"));
  const std::string good = ReadFile("good.sav");
  ASSERT_EQ(good.size(), 6848u);
  // Overwrites bytes in a copy of the good file without changing its length, so each damaged file
  // differs from a loadable one in a single place.
  auto with = [&](size_t at, const std::string& bytes) {
    std::string file = good;
    file.replace(at, bytes.size(), bytes);
    return file;
  };
  std::string v199 = with(23, "version 199");
  // The cut files end inside the header, right after it, or one byte into block 4 (6817 + 3 * 4 +
  // 1). badblock changes the first byte of block 6 from 106 to 7, and badend turns the end byte 29
  // into 28. otheronly has players 1 and 2 but not the console player 0. nomap names episode 3,
  // map 9, and clampednomap names episode 4, which the warning reports as E3M1.
  const std::pair<const char*, std::string> files[] = {
      {"tiny.sav", "0123456789"},
      {"nameonly.sav", good.substr(0, 30)},
      {"v199.sav", v199},
      {"cutheader.sav", good.substr(0, 6000)},
      {"headless.sav", good.substr(0, 6817)},
      {"cutblock.sav", good.substr(0, 6817 + 3 * 4 + 1)},
      {"noend.sav", good.substr(0, good.size() - 1)},
      {"badend.sav", with(good.size() - 1, "\x1c")},
      {"badblock.sav", with(6817 + 3 * 6, "\x07")},
      {"nobody.sav", with(6810, std::string(4, '\0'))},
      {"otheronly.sav", with(6810, std::string({0, 1, 1, 0}))},
      {"nomap.sav", with(6808, "\x03\x09")},
      {"clampednomap.sav", with(6808, "\x04\x01")},
  };
  for (const auto& [name, bytes] : files) WriteFile(name, bytes);
  const std::string unsupported = "I_Warning: G_DoLoadGame(): Saved game is from an unsupported version.\r\n";
  auto damaged = [](const char* file) {
    return "I_Warning: G_DoLoadGame(): Saved game " + std::string(file) + " is damaged.\r\n";
  };
  auto noplayer = [](const char* file) {
    return "I_Warning: G_DoLoadGame(): Saved game " + std::string(file) + " has no console player.\r\n";
  };
  // A file too short to hold the version text gets the plain warning, while a readable but
  // unsupported version is quoted in it. The header being cut comes under damage, as its version
  // could still be read.
  const std::pair<const char*, std::string> cases[] = {
      {"missing", "I_Warning: Can not open missing.sav\r\n"},
      {"tiny", unsupported},
      {"nameonly", unsupported},
      {"v199", "I_Warning: G_DoLoadGame(): Saved game is from an unsupported version: version 199!\r\n"},
      {"cutheader", damaged("cutheader.sav")},
      {"headless", damaged("headless.sav")},
      {"cutblock", damaged("cutblock.sav")},
      {"noend", damaged("noend.sav")},
      {"badend", damaged("badend.sav")},
      {"badblock", damaged("badblock.sav")},
      {"nobody", noplayer("nobody.sav")},
      {"otheronly", noplayer("otheronly.sav")},
      {"nomap", "I_Warning: G_DoLoadGame(): Can not load map E3M9 of nomap.sav.\r\n"},
      {"clampednomap", "I_Warning: G_DoLoadGame(): Can not load map E3M1 of clampednomap.sav.\r\n"},
  };
  // Each file is tried from a level and from the title page, because a refusal must leave the
  // player in whichever of the two it started from.
  for (bool title : {false, true}) {
    usergame = !title;
    gamescreen = title ? GS_TITLEPAGE : GS_LEVEL;
    for (const auto& [name, warning] : cases) {
      SCOPED_TRACE(std::string(name) + (title ? " from the title loop" : " in a game"));
      RandomSeed = 5;
      order.clear();
      // The refused load must still use up its request, which is why it is raised again for each
      // file.
      gamerequest = ga_loadgame;
      EXPECT_EQ(LoadOutput(name), warning);
      EXPECT_EQ(gamerequest, ga_nothing);
      EXPECT_EQ(order, std::vector<int32_t>{});
      // Never reset between the cases, so a single level setup in any of them fails the ones after
      // it too.
      EXPECT_EQ(setups, 0);
      EXPECT_EQ(gamescreen, title ? GS_TITLEPAGE : GS_LEVEL);
      EXPECT_EQ(usergame, !title);
      EXPECT_EQ(gameskill, 1);
      EXPECT_EQ(gameepisode, 2);
      EXPECT_EQ(gamemap, 3);
      EXPECT_TRUE(playeringame[0] && playeringame[1] && !playeringame[2]);
      EXPECT_EQ(leveltime, 0x0102);
      EXPECT_EQ(RandomSeed, 5);
    }
  }
}

// A block with a reader but no checker can not be walked, so a load refuses
// it rather than risk stopping halfway.
TEST_F(SaveGameTest, AReaderWithoutItsCheckerIsRefused) {
  RegisterFakeBlocks();
  ASSERT_TRUE(G_DoSaveGame("good"));
  // The file was saved with the full set, and the writer and reader stay in place, so the absent
  // checker is the one reason for the refusal.
  P_SetSaveBlock(SB_GRID, Writers[SB_GRID], Readers[SB_GRID], nullptr);
  EXPECT_EQ(LoadOutput("good"), "I_Warning: G_DoLoadGame(): Saved game good.sav is damaged.\r\n");
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(order, std::vector<int32_t>{});
}

// Only a reader that strays from its own checker's walk can still meet a bad
// end byte; the game is gone by then.
TEST_F(SaveGameTest, AReaderStrayingFromItsCheckerIsFatal) {
  // No fake blocks are registered, so the file is the header and the end byte. The checker below
  // consumes nothing and passes, but the reader skips one byte, which is the end byte itself, and
  // the load then finds no 29.
  ASSERT_TRUE(G_DoSaveGame("good"));
  P_SetSaveBlock(
      SB_THINKERS, nullptr, [](TSaveReader& in, int32_t) { in.Skip(1); },
      [](TSaveReader&, int32_t, const std::string&) { return true; });
  savename = "good";
  // The inner try compares the text and throws the error on, so that EXPECT_THROW can still check
  // its type.
  EXPECT_THROW(
      try { G_DoLoadGame(); } catch (const TFatalError& e) {
        EXPECT_STREQ(e.what(), "G_DoLoadGame(): Bad savegame");
        throw;
      },
      TFatalError);
}

// A save that cannot be written leaves the slot's old file as it was.
TEST_F(SaveGameTest, FailedSaveKeepsTheOldFile) {
  WriteFile("slot.sav", "old save");
  // A directory with the temporary file's name makes opening that file fail before slot.sav is
  // touched.
  std::filesystem::create_directory(dir_.File("slot.sav.tmp"));
  TCapturePrint out;
  EXPECT_FALSE(G_DoSaveGame("slot"));
  EXPECT_EQ(out.Text(), "I_Warning: G_DoSaveGame(): Can not write slot.sav\r\n");
  EXPECT_EQ(ReadFile("slot.sav"), "old save");
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(gamerequest, ga_nothing);
}

TEST_F(SaveGameTest, ConsoleSaveRefusesOutsideALevelAndWithoutArguments) {
  TCapturePrint out;
  usergame = false;
  G_CmdSaveGame("3", "mine");
  EXPECT_EQ(out.Text(), "You can't save if you aren't playing!\r\n");
  usergame = true;
  gamescreen = GS_TITLEPAGE;
  // Captured text piles up, so it is cleared before each further refusal is compared.
  out.Clear();
  G_CmdSaveGame("3", "mine");
  EXPECT_EQ(out.Text(), "You can't save if you aren't playing!\r\n");
  gamescreen = GS_LEVEL;
  out.Clear();
  G_CmdSaveGame("", "");
  EXPECT_EQ(out.Text(), "Usage: savegame [slot(integer)] [description(string)]\r\n");
  // None of the refused commands may leave a save pending, or the next tic command would carry it.
  EXPECT_FALSE(saveslot10);
}

// save 3 mine: the next command's save byte, the save request on every node,
// and the same file as menu slot 3.
TEST_F(SaveGameTest, ConsoleSaveGoesThroughTheTicCommand) {
  G_CmdSaveGame("3", "mine");
  EXPECT_TRUE(saveslot10);
  ticcmd_t cmd;
  G_MakeTicCommand(cmd);
  EXPECT_EQ(cmd.savegame, 1);
  // Making the command takes the flag down, so one console save goes out in one command.
  EXPECT_FALSE(saveslot10);
  ASSERT_TRUE(G_TicCommandSave(cmd));
  EXPECT_EQ(gamerequest, ga_savegame);
  // The command carries a marker slot rather than 3. The name "3" is held apart from it and turns
  // into gamesav3.sav when the save is written.
  EXPECT_EQ(savegameslot, CONSOLESAVESLOT);
  G_DoSaveSlot();
  const std::string file = ReadFile("gamesav3.sav");
  ASSERT_EQ(file.size(), 6818u);
  // The length is given so that the zero after the name is compared too; a plain literal would
  // stop before it.
  EXPECT_EQ(file.substr(0, 5), std::string("mine\0", 5));
  EXPECT_EQ(Message(), "game saved.");
  if (!M_IsCDROMMode()) {
    EXPECT_EQ(M_CDROMPath("gamesav3.sav"), "gamesav3.sav");
  }
  // Without a description the name stands for it.
  G_CmdSaveGame("named", "");
  EXPECT_EQ(savedescription, "named");
}

TEST_F(SaveGameTest, RequestedSaveRidesTheSpecialButton) {
  G_RequestSaveGame(5, "d");
  ticcmd_t cmd;
  G_MakeTicCommand(cmd);
  // 0x80 marks a special button, 2 is the save action and the slot sits two bits up: 0x80 + (5 <<
  // 2) + 2 = 0x96.
  EXPECT_EQ(cmd.buttons, 0x96);
  ASSERT_TRUE(G_TicCommandSave(cmd));
  EXPECT_EQ(savegameslot, 5);
  EXPECT_EQ(savedescription, "d");
  G_DoSaveSlot();
  EXPECT_TRUE(std::filesystem::exists(M_CDROMPath("gamesav5.sav")));
  EXPECT_EQ(Message(), "game saved.");
  // Another node's save button without a pending description.
  cmd.buttons = 0x82 | 7 << 2;
  ASSERT_TRUE(G_TicCommandSave(cmd));
  EXPECT_EQ(savegameslot, 7);
  // The save above used up the description "d", so this command finds none and the stock text
  // takes its place.
  EXPECT_EQ(savedescription, "NET GAME");
  cmd = ticcmd_t{};
  // Still a special button, but its low bits hold 1 instead of 2, so it is not a save.
  cmd.buttons = 0x81;
  EXPECT_FALSE(G_TicCommandSave(cmd));
}

// SAVEGAMENAME starts the slots' file names (only its letters, digits, '_'
// and '-', so that a patch can not write elsewhere) and GGSAVED is the
// message of a save.
TEST_F(SaveGameTest, APatchNamesTheSlotFilesAndTheSavedMessage) {
  TPatchTexts texts;
  texts.Patch("SAVEGAMENAME = mod_sav\nGGSAVED = Progress kept.\n");
  // The patched prefix is put in upper case, while the .sav ending stays as it is.
  EXPECT_EQ(G_SaveFileName("4"), "MOD_SAV4.sav");
  G_RequestSaveGame(4, "d");
  ticcmd_t cmd;
  G_MakeTicCommand(cmd);
  ASSERT_TRUE(G_TicCommandSave(cmd));
  G_DoSaveSlot();
  EXPECT_TRUE(std::filesystem::exists(M_CDROMPath("MOD_SAV4.sav")));
  EXPECT_FALSE(std::filesystem::exists(M_CDROMPath("gamesav4.sav")));
  EXPECT_EQ(Message(), "PROGRESS KEPT.");
  // The first name loses its dots and slashes and becomes UP. The second has no permitted
  // character at all, so the usual prefix is used in place of an empty one.
  for (const auto& [patched, prefix] : {std::pair{"../../up", "UP"}, std::pair{"/\\:.", "gamesav"}}) {
    texts.Patch(std::string("SAVEGAMENAME = ") + patched + "\n");
    EXPECT_EQ(G_SaveSlotPrefix(), prefix) << patched;
  }
}

TEST_F(SaveGameTest, LoadCommandRequestsTheLoad) {
  G_CmdLoadGame("4", "");
  // The name is kept as typed and nothing is loaded yet; the command leaves that to the request.
  EXPECT_EQ(savename, "4");
  EXPECT_EQ(gamerequest, ga_loadgame);
}

// The world's own blocks over the harness's savegame scene, set up and
// saved by the game flow: a file they can not load whole is refused before
// the level gives way.
class WorldSaveGame : public ::testing::Test {
 protected:
  void SetUp() override {
    G_ResetSave();
    traceoptions_t options;
    std::string error;
    ASSERT_TRUE(WT_ScenarioOptions(*WT_FindScenario("savegame"), dir_.Path(), options, error)) << error;
    options.tics = 3;
    traceresult_t result;
    ASSERT_TRUE(WT_RunTrace(options, result, error)) << error;
    // The world's blocks are registered afresh after the trace run, so the save below is written
    // by them and not by blocks set elsewhere.
    P_ResetSaveBlocks();
    P_InitSaveGame();
    file_ = dir_.File("world.sav");
    ASSERT_TRUE(G_DoSaveGame(file_));
    std::ifstream in(file_, std::ios::binary);
    saved_.assign(std::istreambuf_iterator<char>(in), {});
    // The special-thinker block follows the players, world and object blocks.
    specials_ = SAVEHEADERSIZE;
    for (saveblock_t b : {SB_PLAYERS, SB_WORLD, SB_THINKERS}) {
      // Archiving the three earlier blocks again gives their sizes, because the world has not
      // moved on since the save. Added to the header size, they give the offset of the
      // special-thinker block.
      TSaveWriter out;
      P_ArchiveBlock(b, out);
      specials_ += out.Bytes().size();
    }
    // Confirms the computed offset, and also that the scene has no special thinkers, as the block
    // starts with its end marker.
    ASSERT_EQ(saved_[specials_], static_cast<char>(TC_ENDSPECIALS));
  }
  void TearDown() override {
    G_ResetSave();
    P_ResetSaveBlocks();
    WT_ResetWorld({});
  }
  // Loads the bytes as the file; what was printed, the world unchanged.
  std::string LoadUnchanged(const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the load opens the file.
    std::ofstream(file_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TWorldDump before;
    P_DumpWorld(before);
    savename = file_;
    TCapturePrint out;
    G_DoLoadGame();
    TWorldDump after;
    P_DumpWorld(after);
    // An empty difference means that the dumps agree, so the refused load left the world as it
    // was.
    EXPECT_EQ(P_WorldDifference(before, after), "");
    return out.Text();
  }

  TTempDir dir_;
  std::string file_;
  std::string saved_;
  size_t specials_ = 0;
};

TEST_F(WorldSaveGame, ASpecialNamingNoSectorOfTheMapLeavesTheGameAsItWas) {
  // A door on sector 9 of a map of two.
  std::string door(1 + DOOR_RECORD_SIZE, '\0');
  door[0] = static_cast<char>(TC_DOOR);
  // The 1 steps over the type byte, and the sector number lies 16 bytes into the record.
  PutLE32(reinterpret_cast<uint8_t*>(door.data()) + 1 + 16, 9);
  PutLE32(reinterpret_cast<uint8_t*>(door.data()) + 1 + 20, -1);
  std::string hostile = saved_;
  // Put in before the end marker, so the walk meets the door first and the bytes behind it are
  // merely shifted.
  hostile.insert(specials_, door);
  EXPECT_EQ(LoadUnchanged(hostile), "I_Warning: G_DoLoadGame(): Saved game " + file_ + " is damaged.\r\n");
}

// The map is looked for before the blocks, which are checked against it.
TEST_F(WorldSaveGame, ASaveOfAMapNotThereCanNotLoadTheMap) {
  std::string hostile = saved_;
  // Eight bytes before the end of the header is byte 6809, the map number. The episode is left at
  // 1, which gives E1M9.
  hostile[SAVEHEADERSIZE - 8] = 9;
  EXPECT_EQ(LoadUnchanged(hostile), "I_Warning: G_DoLoadGame(): Can not load map E1M9 of " + file_ + ".\r\n");
}

}  // namespace
